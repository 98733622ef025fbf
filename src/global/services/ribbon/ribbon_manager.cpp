#include "global/services/ribbon/ribbon_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"

namespace app {

RibbonManager::RibbonManager() : CanvasLayer("RibbonManager", LAYER) {
  // Celebrations go on under the pause overlay.
  set_process_mode(engine::ProcessMode::kAlways);
}

RibbonManager::~RibbonManager() = default;

void RibbonManager::emit_center() {
  engine::Vector2 center{360, 640};
  if (engine::Viewport* vp = engine::Viewport::of(get_tree())) {
    const engine::Rect2 r = vp->get_visible_rect();
    center = r.position + r.size * 0.5f;
  }
  emit(center);
}

void RibbonManager::emit(engine::Vector2 position) {
  if (!is_inside_tree()) {
    engine::log_error("RibbonManager: cannot fire a ribbon outside the tree");
    return;
  }
  if (!_pool)
    _pool = std::make_unique<engine::ObjectPool<Ribbon>>(size_t(capacity < 0 ? 0 : capacity), path);
  std::unique_ptr<Ribbon> made = _pool->acquire();
  if (!made) {
    engine::log_error("RibbonManager: the ribbon scene made nothing");
    return;
  }
  Ribbon* ribbon = add_child(std::move(made));
  ribbon->set_position(position);
  ribbon->finished.connect(
      this, [this, ribbon] { _on_finished(ribbon); }, engine::kConnectOneShot);
  ribbon->fire();
  ++_active;
}

void RibbonManager::_on_finished(Ribbon* ribbon) {
  // Not from inside the ribbon's own update: it leaves the tree at the end of the frame.
  engine::Weak<Ribbon> weak(ribbon);
  get_tree()->call_deferred(
      [this, weak] {
        Ribbon* r = weak.get();
        if (!r || r->get_parent() != this) return;
        std::unique_ptr<engine::Node> node = remove_child(r);
        node.release();  // the same object, handed to the pool as a Ribbon
        --_active;
        _pool->release(std::unique_ptr<Ribbon>(r));
      },
      this);
}

}  // namespace app
