/*
 * Keeps the settings of physics nodes and their shape children, and tells the physics world when
 * they change. A setter stores the value, raises a dirty flag and marks the world; the Box2D body
 * is brought up to date when the world next syncs the object. Shape nodes own no body and pass
 * their changes to the parent if it is a collision object.
 */
#include "engine/physics/collision_object_2d.h"

#include <box2d/box2d.h>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Starts at 1, so the default id 0 of an empty contact entry matches no object.
uint64_t g_next_rid = 1;
}

CollisionObject2D::CollisionObject2D(Kind kind) : _kind(kind), _rid(g_next_rid++) {
  // Through signals, so subclasses overriding the tree callbacks need not call up.
  tree_entered.connect(this, [this] { _on_entered(); });
  tree_exiting.connect(this, [this] { _on_exiting(); });
}

CollisionObject2D::~CollisionObject2D() {
  if (_world) {
    _contacts.clear();
    // Runs without reports, since the subclass part that would emit them is already destroyed
    // here.
    _world->remove(this, false);  // a freed object is in no event
  }
}

void CollisionObject2D::_on_entered() {
  PhysicsWorld::acquire(*get_tree()).add(this);
}

void CollisionObject2D::_on_exiting() {
  if (_world) _world->remove(this);
}

void CollisionObject2D::_transform_changed() {
  _xform_dirty = true;
  if (_world) _world->mark_dirty();
}

void CollisionObject2D::shapes_changed() {
  // Only a flag, so several shape changes before the next sync cost one rebuild.
  _shapes_dirty = true;
  if (_world) _world->mark_dirty();
}

void CollisionObject2D::set_collision_layer(uint32_t layer) {
  if (layer == _layer) return;
  _layer = layer;
  _filter_dirty = true;
  if (_world) _world->mark_dirty();
}

void CollisionObject2D::set_collision_mask(uint32_t mask) {
  if (mask == _mask) return;
  _mask = mask;
  _filter_dirty = true;
  if (_world) _world->mark_dirty();
}

void CollisionObject2D::set_collision_layer_value(int bit, bool on) {
  // Bit 3 gives 1u << 2 = 4. The range check also keeps the shift below 32, where it would be
  // undefined.
  if (bit < 1 || bit > 32) return;
  const uint32_t b = 1u << (bit - 1);
  set_collision_layer(on ? _layer | b : _layer & ~b);
}

void CollisionObject2D::set_collision_mask_value(int bit, bool on) {
  if (bit < 1 || bit > 32) return;
  const uint32_t b = 1u << (bit - 1);
  set_collision_mask(on ? _mask | b : _mask & ~b);
}

void CollisionObject2D::_end_contacts() {
  if (_world) _world->end_own_contacts(this);
}

// ---- shape nodes ----------------------------------------------------------------------------

CollisionShapeNode2D::CollisionShapeNode2D() {
  tree_entered.connect(this, [this] { notify_owner(); });
  tree_exited.connect(this, [this] { notify_owner(); });
}

void CollisionShapeNode2D::notify_owner() const {
  if (auto* o = dynamic_cast<CollisionObject2D*>(get_parent())) o->shapes_changed();
}

void CollisionShapeNode2D::set_disabled(bool d) {
  if (d == _disabled) return;
  _disabled = d;
  notify_owner();
}

CollisionShape2D::~CollisionShape2D() {
  if (_shape) _shape->changed.disconnect(_changed_conn);
}

void CollisionShape2D::set_shape(Ref<Shape2D> shape) {
  // The connection id belongs to the old shape, so it must be released before _shape is replaced.
  if (_shape) _shape->changed.disconnect(_changed_conn);
  _shape = std::move(shape);
  _changed_conn = _shape ? _shape->changed.connect(this, [this] { notify_owner(); }) : 0;
  notify_owner();
}

void CollisionShape2D::build_pieces(std::vector<physics_detail::ShapePiece>& out) const {
  if (_shape) _shape->append_pieces(out);
}

void CollisionPolygon2D::set_polygon(std::vector<Vector2> polygon) {
  _polygon = std::move(polygon);
  // Split once here, so that later rebuilds only copy the finished convex pieces.
  _pieces = physics_detail::convex_pieces(_polygon, b2_maxPolygonVertices);
  notify_owner();
}

void CollisionPolygon2D::build_pieces(std::vector<physics_detail::ShapePiece>& out) const {
  for (const auto& p : _pieces) out.push_back({physics_detail::ShapePiece::kPolygon, {}, 0, p});
}

}  // namespace engine
