#pragma once
// A positioned 2D node: the item's transform plus helpers in the layer's coordinates
// ("global": the product along the item chain, without the layer's own transform).
#include "engine/scene2d/canvas_item.h"

namespace engine {

class Node2D : public CanvasItem {
 public:
  Node2D() = default;
  explicit Node2D(std::string name) : CanvasItem(std::move(name)) {}

  Vector2 get_global_position() const { return get_global_transform().origin; }
  void set_global_position(Vector2 position);
  float get_global_rotation() const { return get_global_transform().get_rotation(); }
  void set_global_rotation(float radians);
  Vector2 get_global_scale() const { return get_global_transform().get_scale(); }

  // Between global (layer) coordinates and local ones.
  Vector2 to_local(Vector2 global_point) const;
  Vector2 to_global(Vector2 local_point) const;

  void translate(Vector2 by) { set_position(get_position() + by); }
  void rotate(float radians) { set_rotation(get_rotation() + radians); }
  void apply_scale(Vector2 factor) { set_scale(get_scale() * factor); }
  // Turns so that the local +x axis points at `global_point`.
  void look_at(Vector2 global_point);

 private:
  Transform2D parent_global() const;
};

// Moves `node` below `new_parent` (at the end) keeping where it is on screen: its position,
// rotation and scale in design units stay the same under rotated or scaled parents and across
// canvas layers. A skew the new parent's transform would need is dropped. Returns the node.
Node2D* reparent_keeping_global(Node2D& node, Node& new_parent);

}  // namespace engine
