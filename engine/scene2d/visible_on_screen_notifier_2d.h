#pragma once
// Tells when a local rect comes on or goes off the screen (the visible rect, through the
// current camera for items outside any canvas layer). The viewport tests every notifier once a
// frame after the physics steps, the per-frame updates and the tweens. A notifier starts off
// screen whenever it enters the tree (also after a reparent), so it reports an exit only after
// an entry; leaving the tree sends nothing. A hidden notifier counts as off screen.
#include "engine/scene2d/node_2d.h"

namespace engine {

class Viewport;

class VisibleOnScreenNotifier2D : public Node2D {
 public:
  VisibleOnScreenNotifier2D() = default;
  explicit VisibleOnScreenNotifier2D(std::string name) : Node2D(std::move(name)) {}
  ~VisibleOnScreenNotifier2D() override;

  // In local coordinates; (-10, -10, 20, 20) by default.
  void set_rect(const Rect2& rect) { _rect = rect; }
  Rect2 get_rect() const { return _rect; }
  // The result of the last test.
  bool is_on_screen() const { return _on_screen; }

  Signal<> screen_entered;
  Signal<> screen_exited;

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  friend class Viewport;
  // Tests against `world` (the visible rect in world coordinates) or the visible rect `screen`
  // for items in a canvas layer; emits on a change.
  void _test(const Rect2& world, const Rect2& screen);
  Viewport* _viewport = nullptr;
  Rect2 _rect{{-10, -10}, {20, 20}};
  bool _on_screen = false;
};

}  // namespace engine
