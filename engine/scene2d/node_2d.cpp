/*
 * Converts between a node's local coordinates and global ones, and moves a node to another parent
 * without a visible jump. The setters undo the parent chain through parent_global() and then store
 * a plain local position or rotation, so the node still follows its parent afterwards.
 */
#include "engine/scene2d/node_2d.h"

namespace engine {

Transform2D Node2D::parent_global() const {
  CanvasItem* p = get_parent_item();
  // With no item above, the identity makes global and local the same.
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
  // A point on the node itself gives no direction, so the rotation stays.
  if (d.length_squared() <= 0) return;
  set_global_rotation(d.angle());
}

Node2D* reparent_keeping_global(Node2D& node, Node& new_parent) {
  // Read before the move, while the old parents still count.
  const Transform2D was = node.get_global_transform_with_canvas();
  if (Node* old = node.get_parent()) {
    std::unique_ptr<Node> owned = old->remove_child(&node);
    new_parent.add_child(std::move(owned));
  } else {
    return &node;  // an unowned node cannot be handed over
  }
  const CanvasItem* item = node.get_parent_item();
  const Transform2D above =
      node.get_canvas_transform() * (item ? item->get_global_transform() : Transform2D{});
  const Transform2D local = above.affine_inverse() * was;
  Vector2 scale = local.get_scale();
  if (local.x.cross(local.y) < 0) scale.y = -scale.y;  // a mirror shows as a negative y scale
  const float rotation = local.get_rotation();
  // The transform turns and scales about the pivot: origin = position + pivot - RS * pivot.
  const Vector2 pivot = node.get_pivot_offset();
  const Vector2 turned = Transform2D::make({}, rotation, scale).basis_xform(pivot);
  node.set_rotation(rotation);
  node.set_scale(scale);
  // The equation above solved for position: with pivot (10, 0), a half turn and unit scale, turned
  // is (-10, 0), so position is origin - (20, 0).
  node.set_position(local.origin - pivot + turned);
  return &node;
}

}  // namespace engine
