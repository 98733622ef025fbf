/*
 * Implements the rigid body's accessors and the character body's motion. Rigid setters keep a copy
 * of the value, from which the world creates the body, and pass it on at once where a body exists
 * and takes it; Box2D works in metres, so linear values are divided by kPpm going in and
 * multiplied coming out. Character motion is built from swept moves by the world, repeated by
 * move_and_slide along the surfaces it meets.
 */
#include "engine/physics/physics_body_2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kPpm = PhysicsWorld::kPixelsPerMetre;
}

// ---- rigid ----------------------------------------------------------------------------------

RigidBody2D::RigidBody2D() : CollisionObject2D(Kind::kRigid) {}

void RigidBody2D::set_mass(float mass) {
  // The mass stays above zero because apply_central_impulse divides by it.
  _mass = mass > 0 ? mass : 1e-4f;
  _mass_dirty = true;
  if (world()) world()->mark_dirty();
}

void RigidBody2D::set_gravity_scale(float s) {
  _gravity_scale = s;
  if (body()) body()->SetGravityScale(s);
}

void RigidBody2D::set_linear_velocity(Vector2 v) {
  _velocity = v;
  if (body() && !_freeze) {
    body()->SetLinearVelocity({v.x / kPpm, v.y / kPpm});
    body()->SetAwake(true);
  }
}

Vector2 RigidBody2D::get_linear_velocity() const {
  if (!body()) return _velocity;
  b2Vec2 v = body()->GetLinearVelocity();
  return {v.x * kPpm, v.y * kPpm};
}

void RigidBody2D::set_angular_velocity(float v) {
  _angular_velocity = v;
  if (body() && !_freeze) {
    body()->SetAngularVelocity(v);
    body()->SetAwake(true);
  }
}

float RigidBody2D::get_angular_velocity() const {
  return body() ? body()->GetAngularVelocity() : _angular_velocity;
}

void RigidBody2D::apply_central_impulse(Vector2 impulse) {
  if (_freeze) return;
  if (!body()) {
    // Without a body the impulse becomes stored velocity: an impulse of 10 on mass 2 adds 5 pixels
    // per second.
    _velocity += impulse / _mass;
    return;
  }
  if (world()) world()->sync(this);  // the mass must be the current one
  body()->ApplyLinearImpulseToCenter({impulse.x / kPpm, impulse.y / kPpm}, true);
}

void RigidBody2D::set_freeze(bool freeze) {
  if (freeze == _freeze) return;
  _freeze = freeze;
  _type_dirty = true;
  // Synced at once, so the solver's body changes type now and not at the next step.
  if (world()) world()->sync(this);
}

void RigidBody2D::set_contact_monitor(bool on) {
  if (on == _monitor) return;
  _monitor = on;
  if (!on) _end_contacts();
}

std::vector<CollisionObject2D*> RigidBody2D::get_colliding_bodies() const {
  std::vector<CollisionObject2D*> out;
  for (const auto& e : _contacts_view())
    if (CollisionObject2D* o = e.other.get(); o && e.reported && (out.empty() || out.back() != o))
      out.push_back(o);
  return out;
}

void RigidBody2D::_report_contact(const physics_detail::ContactEntry& e, CollisionObject2D* other,
                                  bool entered, bool edge) {
  physics_detail::emit_contact(body_entered, body_exited, body_shape_entered, body_shape_exited, e,
                               other, entered, edge);
}

// ---- character ------------------------------------------------------------------------------

std::optional<KinematicCollision2D> CharacterBody2D::move_and_collide(Vector2 motion,
                                                                      bool test_only) {
  if (!world()) {
    if (!test_only) set_global_position(get_global_position() + motion);
    return std::nullopt;
  }
  return world()->move(this, motion, test_only);
}

bool CharacterBody2D::move_and_slide() {
  const double dt = get_tree() ? get_tree()->get_physics_delta() : 1.0 / 60;
  const bool was_on_floor = _on_floor;
  _on_floor = _on_wall = _on_ceiling = false;
  _slides.clear();
  const Vector2 up = up_direction.length_squared() > 0 ? up_direction.normalized() : Vector2{0, -1};
  // Returns 0 for floor, 1 for wall and 2 for ceiling. With up pointing up and the default 45
  // degrees, a normal 30 degrees from up is floor, 90 is wall and 150 is ceiling. The clamp keeps
  // rounding from pushing acos out of its domain.
  auto classify = [&](Vector2 n) {
    const float c = std::clamp(n.dot(up), -1.0f, 1.0f);
    if (std::acos(c) <= floor_max_angle + 0.01f) return 0;
    if (std::acos(-c) <= floor_max_angle + 0.01f) return 2;
    return 1;
  };
  // Removes just the part of velocity that runs into the surface: (100, 50) against the normal (0,
  // -1) has into = -50 and becomes (100, 0). Velocity leaving the surface is kept.
  auto block = [&](Vector2 n) {
    const float into = velocity.dot(n);
    if (into < 0) velocity -= n * into;
  };
  Vector2 motion = velocity * float(dt);
  for (int i = 0; i < max_slides && motion.length_squared() > 1e-8f; ++i) {
    auto c = move_and_collide(motion);
    if (!c) break;
    switch (classify(c->normal)) {
      case 0:
        _on_floor = true;
        _floor_normal = c->normal;
        break;
      case 1:
        _on_wall = true;
        break;
      default:
        _on_ceiling = true;
    }
    block(c->normal);
    Vector2 rest = c->remainder;
    // The unfinished motion loses its component along the normal, so the next pass slides along
    // the surface.
    rest -= c->normal * rest.dot(c->normal);
    _slides.push_back(std::move(*c));
    motion = rest;
  }
  // A short snap keeps a body that stood on the floor on it (also when it only slides along).
  if (was_on_floor && !_on_floor && velocity.dot(up) <= 0 && floor_snap_length > 0) {
    // Probed without moving first, so the body is not pulled down onto something too steep to be
    // floor, or when nothing is in reach. A body moving upward, as in a jump, does not get here.
    auto test = move_and_collide(-up * floor_snap_length, true);
    if (test && classify(test->normal) == 0) {
      move_and_collide(-up * floor_snap_length);
      _on_floor = true;
      _floor_normal = test->normal;
      block(test->normal);
    }
  }
  return !_slides.empty();
}

}  // namespace engine
