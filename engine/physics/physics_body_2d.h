#pragma once
// The bodies: static (code may move or resize it every frame), animatable (moved by code and
// carried through the step as a kinematic body, so it carries what rests on it), rigid
// (simulated) and character (moved only by its own move_and_collide / move_and_slide).
#include <optional>
#include <vector>

#include "engine/physics/collision_object_2d.h"

namespace engine {

class StaticBody2D : public CollisionObject2D {
 public:
  StaticBody2D() : CollisionObject2D(Kind::kStatic) {}

 protected:
  explicit StaticBody2D(Kind kind) : CollisionObject2D(kind) {}
};

class AnimatableBody2D : public StaticBody2D {
 public:
  AnimatableBody2D() : StaticBody2D(Kind::kAnimatable) {}
};

class RigidBody2D : public CollisionObject2D {
 public:
  RigidBody2D();

  void set_mass(float mass);
  float get_mass() const { return _mass; }
  void set_gravity_scale(float s);
  float get_gravity_scale() const { return _gravity_scale; }
  void set_linear_velocity(Vector2 v);
  Vector2 get_linear_velocity() const;
  void set_angular_velocity(float v);
  float get_angular_velocity() const;
  void apply_central_impulse(Vector2 impulse);
  // A frozen body stays where code puts it and ignores impulses.
  void set_freeze(bool freeze);
  bool is_freeze_enabled() const { return _freeze; }

  // With the monitor on, touching bodies are reported after each step.
  void set_contact_monitor(bool on);
  bool is_contact_monitor_enabled() const { return _monitor; }
  std::vector<CollisionObject2D*> get_colliding_bodies() const;

  Signal<CollisionObject2D*> body_entered;
  Signal<CollisionObject2D*> body_exited;
  // (other's id, other, other's shape index, own shape index)
  Signal<uint64_t, CollisionObject2D*, int, int> body_shape_entered;
  Signal<uint64_t, CollisionObject2D*, int, int> body_shape_exited;

 protected:
  bool _is_monitoring() const override { return _monitor; }
  void _report_contact(const physics_detail::ContactEntry& e, CollisionObject2D* other,
                       bool entered, bool edge) override;

 private:
  friend class PhysicsWorld;
  float _mass = 1;
  float _gravity_scale = 1;
  Vector2 _velocity;
  float _angular_velocity = 0;
  bool _freeze = false;
  bool _monitor = false;
  bool _mass_dirty = true;
  bool _type_dirty = true;
};

struct KinematicCollision2D {
  Vector2 position;  // the contact point
  Vector2 normal;    // away from the collider
  Weak<CollisionObject2D> collider;
  uint64_t collider_rid = 0;
  int collider_shape = 0;
  int local_shape = 0;
  Vector2 travel;     // the part of the motion done
  Vector2 remainder;  // the part left
  CollisionObject2D* get_collider() const { return collider.get(); }
};

class CharacterBody2D : public CollisionObject2D {
 public:
  CharacterBody2D() : CollisionObject2D(Kind::kCharacter) {}

  // Moves along `motion`, stopping short of the first thing in the way.
  std::optional<KinematicCollision2D> move_and_collide(Vector2 motion, bool test_only = false);
  // Moves by velocity * physics delta, sliding along what it meets; removes the blocked part
  // of `velocity`. Returns whether it collided.
  bool move_and_slide();

  Vector2 velocity;
  Vector2 up_direction{0, -1};
  float floor_max_angle = 0.785398f;  // 45 degrees
  float floor_snap_length = 1;
  int max_slides = 4;

  bool is_on_floor() const { return _on_floor; }
  bool is_on_wall() const { return _on_wall; }
  bool is_on_ceiling() const { return _on_ceiling; }
  Vector2 get_floor_normal() const { return _floor_normal; }
  // The collisions of the last move_and_slide.
  int get_slide_collision_count() const { return int(_slides.size()); }
  const KinematicCollision2D& get_slide_collision(int i) const { return _slides[size_t(i)]; }

 private:
  bool _on_floor = false, _on_wall = false, _on_ceiling = false;
  Vector2 _floor_normal;
  std::vector<KinematicCollision2D> _slides;
};

}  // namespace engine
