#pragma once
// Fires celebration ribbons (the end of a won or finished game). A drawing layer of its own,
// above the pages and overlays; ribbons come from a pool and go back to it when their burst has
// ended, so a second ribbon fired while one is still falling is a new one.
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/util/object_pool.h"
#include "global/autoload.h"
#include "global/gui/ribbon.h"

namespace app {

class RibbonManager : public engine::CanvasLayer, public Autoload<RibbonManager> {
 public:
  static constexpr int LAYER = 126;

  RibbonManager();
  ~RibbonManager() override;

  // The ribbon scene (Ribbon::PATH); tests give their own maker.
  std::function<std::unique_ptr<Ribbon>()> path = [] { return std::make_unique<Ribbon>(); };
  // Idle ribbons kept for reuse; read when the pool is first used.
  int capacity = 1;

  // At the centre of the visible screen.
  void emit_center();
  void emit(engine::Vector2 position);

  // Ribbons now showing.
  int get_active_count() const { return _active; }
  // Idle ribbons in the pool, and how many were ever made.
  int get_idle_count() const { return _pool ? int(_pool->available()) : 0; }
  int get_created_count() const { return _pool ? int(_pool->created()) : 0; }

 private:
  void _on_finished(Ribbon* ribbon);

  std::unique_ptr<engine::ObjectPool<Ribbon>> _pool;
  int _active = 0;
};

}  // namespace app
