#pragma once
// The base of every physics node: collision layers and masks, an id for exclusions, and the
// shapes given by its CollisionShape2D / CollisionPolygon2D children (shape index = their
// order among the shape children). The node joins its tree's physics world when it enters the
// tree and leaves it (ending its overlaps with exits) when it exits.
#include <cstdint>
#include <vector>

#include "engine/physics/shape_2d.h"
#include "engine/scene2d/node_2d.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class CollisionObject2D;

namespace physics_detail {
// A touching (other object, other shape, own shape) triple a monitor tracks between steps.
struct ContactEntry {
  uint64_t other_rid = 0;
  int other_shape = 0;
  int own_shape = 0;
  Weak<CollisionObject2D> other;
  bool reported = false;  // its enter went out
  bool operator<(const ContactEntry& o) const {
    if (other_rid != o.other_rid) return other_rid < o.other_rid;
    if (other_shape != o.other_shape) return other_shape < o.other_shape;
    return own_shape < o.own_shape;
  }
  bool same(const ContactEntry& o) const {
    return other_rid == o.other_rid && other_shape == o.other_shape && own_shape == o.own_shape;
  }
};
// Emits a contact's shape signal and, on its object's first enter or last exit, the object's.
template <typename T>
void emit_contact(Signal<T*>& entered, Signal<T*>& exited,
                  Signal<uint64_t, T*, int, int>& shape_entered,
                  Signal<uint64_t, T*, int, int>& shape_exited, const ContactEntry& e, T* other,
                  bool in, bool edge) {
  if (in) {
    if (edge) entered.emit(other);
    shape_entered.emit(e.other_rid, other, e.other_shape, e.own_shape);
  } else {
    shape_exited.emit(e.other_rid, other, e.other_shape, e.own_shape);
    if (edge) exited.emit(other);
  }
}
}  // namespace physics_detail

class CollisionObject2D : public Node2D {
 public:
  enum class Kind { kArea, kStatic, kAnimatable, kRigid, kCharacter };
  ~CollisionObject2D() override;

  Kind get_kind() const { return _kind; }
  bool is_area() const { return _kind == Kind::kArea; }
  // Unique for the run, in creation order.
  uint64_t get_rid() const { return _rid; }

  // Changes take effect at the next step.
  void set_collision_layer(uint32_t layer);
  uint32_t get_collision_layer() const { return _layer; }
  void set_collision_mask(uint32_t mask);
  uint32_t get_collision_mask() const { return _mask; }
  void set_collision_layer_value(int bit, bool on);  // bits 1..32
  void set_collision_mask_value(int bit, bool on);

  // Shapes changed by code (their nodes and resources tell the object themselves).
  void shapes_changed();

 protected:
  explicit CollisionObject2D(Kind kind);
  void _transform_changed() override;
  // Reports a monitored contact; `edge` is true when it is the first (enter) or last (exit)
  // contact with that object.
  virtual void _report_contact(const physics_detail::ContactEntry& e, CollisionObject2D* other,
                               bool entered, bool edge) {}
  PhysicsWorld* world() const { return _world; }
  b2Body* body() const { return _body; }
  // Whether the object tracks contacts or overlaps now.
  virtual bool _is_monitoring() const { return false; }
  void _end_contacts();
  const std::vector<physics_detail::ContactEntry>& _contacts_view() const { return _contacts; }

 private:
  friend class PhysicsWorld;
  void _on_entered();
  void _on_exiting();

  Kind _kind;
  uint64_t _rid;
  uint32_t _layer = 1;
  uint32_t _mask = 1;
  PhysicsWorld* _world = nullptr;
  b2Body* _body = nullptr;
  bool _shapes_dirty = true;
  bool _filter_dirty = false;
  bool _xform_dirty = true;
  // The global transform last given to the solver (or taken from it, for rigid bodies).
  Transform2D _applied;
  bool _applied_valid = false;
  std::vector<physics_detail::ContactEntry> _contacts;  // sorted, when monitoring
};

// The shape-giving children.
class CollisionShapeNode2D : public Node2D {
 public:
  CollisionShapeNode2D();
  void set_disabled(bool d);
  bool is_disabled() const { return _disabled; }
  // Pieces in local coordinates; none when there is nothing to collide with.
  virtual void build_pieces(std::vector<physics_detail::ShapePiece>& out) const = 0;

 protected:
  void _transform_changed() override { notify_owner(); }
  void notify_owner() const;

 private:
  bool _disabled = false;
};

class CollisionShape2D : public CollisionShapeNode2D {
 public:
  CollisionShape2D() = default;
  explicit CollisionShape2D(Ref<Shape2D> shape) { set_shape(std::move(shape)); }
  ~CollisionShape2D() override;
  void set_shape(Ref<Shape2D> shape);
  const Ref<Shape2D>& get_shape() const { return _shape; }
  void build_pieces(std::vector<physics_detail::ShapePiece>& out) const override;

 private:
  Ref<Shape2D> _shape;
  uint64_t _changed_conn = 0;
};

// An outline of any shape; concave or long outlines are split into convex pieces.
class CollisionPolygon2D : public CollisionShapeNode2D {
 public:
  CollisionPolygon2D() = default;
  explicit CollisionPolygon2D(std::vector<Vector2> polygon) { set_polygon(std::move(polygon)); }
  void set_polygon(std::vector<Vector2> polygon);
  const std::vector<Vector2>& get_polygon() const { return _polygon; }
  void build_pieces(std::vector<physics_detail::ShapePiece>& out) const override;

 private:
  std::vector<Vector2> _polygon;
  std::vector<std::vector<Vector2>> _pieces;
};

}  // namespace engine
