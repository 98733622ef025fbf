#include "engine/scene2d/canvas_drawer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/canvas_item.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/viewport.h"

namespace engine {

namespace {
struct Registration {
  const SceneTree* tree;
  CanvasDrawer* drawer;
};
std::vector<Registration>& registry() {
  static std::vector<Registration> r;
  return r;
}

void mark_if_drawn(Node* n) {
  if (dynamic_cast<CanvasItem*>(n) || dynamic_cast<CanvasLayer*>(n)) mark_canvas_dirty();
}
}  // namespace

CanvasDrawer::CanvasDrawer(SceneTree& tree, Viewport& viewport, RenderDevice* device)
    : _tree(tree), _viewport(viewport), _device(device) {
  registry().push_back({&tree, this});
  _hook = _tree.add_phase_hook(TreePhase::kPostFrame, [this](double) {
    if (_enabled) draw_if_dirty();
  });
  _tree.node_added.connect(this, [](Node* n) { mark_if_drawn(n); });
  _tree.node_removed.connect(this, [](Node* n) { mark_if_drawn(n); });
  _tree.child_order_changed.connect(this, [](Node* n) { mark_if_drawn(n); });
  _layers.reserve(8);
  _items.reserve(256);
}

CanvasDrawer::~CanvasDrawer() {
  _tree.remove_phase_hook(_hook);
  std::erase_if(registry(), [this](const Registration& r) { return r.drawer == this; });
}

CanvasDrawer* CanvasDrawer::of(const SceneTree* tree) {
  auto& r = registry();
  for (size_t i = r.size(); i-- > 0;)
    if (r[i].tree == tree) return r[i].drawer;
  return nullptr;
}

bool CanvasDrawer::is_dirty() const {
  return _drawn_generation != get_canvas_generation();
}

bool CanvasDrawer::draw_if_dirty() {
  if (!is_dirty()) return false;
  draw();
  return true;
}

void CanvasDrawer::draw() {
  if (!_device) return;
  // Changes made while drawing (an item's _draw asking for another frame) count for the next.
  _drawn_generation = get_canvas_generation();
  _collect();
  _render();
  ++_frames_drawn;
}

Image CanvasDrawer::capture() {
  if (!_device) return {};
  const bool present = _present;
  _present = false;
  draw();
  _present = present;
  Image shot = _device->screenshot();
  if (present) _device->end_frame();
  return shot;
}

void CanvasDrawer::_collect() {
  _layers.clear();
  _items.clear();
  _clips.clear();
  _seq = 0;
  _layers.push_back({0, _seq++, _viewport.get_world_transform()});  // the root's default canvas
  if (Node* root = _tree.get_root()) _visit_children(root, 0, Chain{}, false);
}

void CanvasDrawer::_visit_children(Node* node, int layer, const Chain& chain, bool hidden) {
  for (const auto& owned : node->children()) {
    Node* n = owned.get();
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) {
      // A layer does not depend on the items above it, only on its own visibility.
      if (!l->is_visible()) continue;
      const int index = int(_layers.size());
      _layers.push_back({l->get_layer(), _seq++, l->get_transform()});
      _visit_children(n, index, Chain{}, false);
      continue;
    }
    auto* item = dynamic_cast<CanvasItem*>(n);
    if (!item) {
      // A plain node starts new chains below it.
      _visit_children(n, layer, Chain{}, false);
      continue;
    }
    Chain next;
    next.linked = true;
    if (chain.linked) {
      next.xform = chain.xform * item->get_transform();
      next.modulate = chain.modulate * item->get_modulate();
      next.z = item->is_z_relative() ? chain.z + item->get_z_index() : item->get_z_index();
      next.clip = chain.clip;
    } else {
      next.xform = item->get_transform();
      next.modulate = item->get_modulate();
      next.z = item->get_z_index();
      next.clip = -1;
    }
    next.z = std::clamp(next.z, CanvasItem::kZMin, CanvasItem::kZMax);
    const bool shown = !hidden && item->is_visible();
    if (shown) {
      _items.push_back({item, next.xform, next.modulate * item->get_self_modulate(), layer, next.z,
                        next.clip, _seq++, item->get_blend_mode()});
      if (item->is_clipping_children()) {
        _clips.push_back({next.xform, item->get_clip_rect(), next.clip});
        next.clip = int(_clips.size()) - 1;
      }
    }
    // Hidden items hide their chain but not the layers below them.
    _visit_children(n, layer, next, !shown);
  }
}

void CanvasDrawer::_render() {
  // Layers by number, then tree order.
  _order.clear();
  for (uint32_t i = 0; i < _layers.size(); ++i)
    _order.push_back(
        {(uint64_t(int64_t(_layers[i].number) + (1LL << 31)) << 32) | _layers[i].seq, i});
  std::sort(_order.begin(), _order.end());
  _layer_rank.assign(_layers.size(), 0);
  for (uint32_t r = 0; r < _order.size(); ++r) _layer_rank[_order[r].second] = int(r);

  // Items by layer rank, z, then tree order (seq < 2^27 in any real tree).
  _order.clear();
  for (uint32_t i = 0; i < _items.size(); ++i) {
    const Item& it = _items[i];
    const uint64_t key = (uint64_t(_layer_rank[size_t(it.layer)]) << 40) |
                         (uint64_t(it.z - CanvasItem::kZMin) << 27) | (it.seq & ((1u << 27) - 1));
    _order.push_back({key, i});
  }
  std::sort(_order.begin(), _order.end());

  _device->begin_frame(_viewport.get_clear_color());
  Canvas& canvas = _device->canvas();
  canvas.set_base_transform(_viewport.get_canvas_transform());
  for (const auto& [key, index] : _order) {
    const Item& it = _items[index];
    const Transform2D& layer_xform = _layers[size_t(it.layer)].xform;
    canvas.push();
    // Clips intersect, so their order does not matter.
    for (int c = it.clip; c >= 0; c = _clips[size_t(c)].parent) {
      canvas.set_transform(layer_xform * _clips[size_t(c)].xform);
      canvas.clip_rect(_clips[size_t(c)].rect);
    }
    canvas.set_transform(layer_xform * it.xform);
    canvas.set_modulate(it.modulate);
    canvas.set_blend_mode(it.blend);
    it.item->_draw(canvas);
    canvas.pop();
  }
  _stats.layers = int(_layers.size());
  _stats.items = int(_items.size());
  if (_present)
    _device->end_frame();
  else
    canvas.flush();
}

}  // namespace engine
