#pragma once
// A camera over the default canvas (the world: items outside any canvas layer). The current
// camera of the viewport puts its global position plus `offset` at the centre of the visible
// rect, for drawing, for CanvasItem::get_canvas_transform / viewport_to_local and so for input;
// canvas layers do not move. Being computed from the visible rect when asked, it follows
// viewport size changes. The first enabled camera to enter the tree becomes current.
#include "engine/scene2d/node_2d.h"

namespace engine {

class Viewport;

class Camera2D : public Node2D {
 public:
  Camera2D() = default;
  explicit Camera2D(std::string name) : Node2D(std::move(name)) {}
  ~Camera2D() override;

  // Shifts the view: the point drawn at the centre is global position + offset.
  void set_offset(Vector2 offset);
  Vector2 get_offset() const { return _offset; }
  // A disabled camera is not made current by entering the tree; disabling the current one
  // hands over to another enabled camera (or none).
  void set_enabled(bool enabled);
  bool is_enabled() const { return _enabled; }

  void make_current();
  bool is_current() const;
  // The world point at the centre of the visible rect.
  Vector2 get_screen_center_position() const { return get_global_position() + _offset; }

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  friend class Viewport;
  Viewport* _viewport = nullptr;
  Vector2 _offset;
  bool _enabled = true;
};

}  // namespace engine
