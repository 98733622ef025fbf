#include "engine/scene2d/node_2d.h"

namespace engine {

Transform2D Node2D::parent_global() const {
  CanvasItem* p = get_parent_item();
  return p ? p->get_global_transform() : Transform2D{};
}

void Node2D::set_global_position(Vector2 position) {
  set_position(parent_global().affine_inverse().xform(position));
}

void Node2D::set_global_rotation(float radians) {
  set_rotation(radians - parent_global().get_rotation());
}

Vector2 Node2D::to_local(Vector2 global_point) const {
  return get_global_transform().affine_inverse().xform(global_point);
}

Vector2 Node2D::to_global(Vector2 local_point) const {
  return get_global_transform().xform(local_point);
}

void Node2D::look_at(Vector2 global_point) {
  const Vector2 d = global_point - get_global_position();
  if (d.length_squared() <= 0) return;
  set_global_rotation(d.angle());
}

}  // namespace engine
