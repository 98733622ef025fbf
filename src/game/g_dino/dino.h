#pragma once
// The running dinosaur: a character body moved by its own velocity and gravity, with a trigger
// area that tells the ground from the spikes, a standing and a ducking outline for each, and
// its animations. Its state machine takes the events of run, jump, duck, die, restart and
// revive; what each state allows is in the builder in dino.cpp.
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/state_machine.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene2d/animated_sprite_2d.h"
#include "game/g_dino/dino_rules.h"

namespace app {

class Dino : public engine::CharacterBody2D {
 public:
  using State = dino::State;
  struct RunEvent {};
  struct JumpEvent {};
  struct DuckEvent {};
  struct DieEvent {};
  struct RestartEvent {};
  struct ReviveEvent {};
  using Machine = engine::StateMachine<State>;

  Dino();
  ~Dino() override;

  // --- exported ---
  float move_speed = 400;
  float jump_speed = 800;
  float gravity = 2000;
  float force_fall_speed = 1200;
  engine::Weak<engine::CollisionObject2D> ground;

  // --- components ---
  engine::Area2D* _area = nullptr;
  engine::CollisionPolygon2D* _area_stand = nullptr;
  engine::CollisionPolygon2D* _area_duck = nullptr;
  engine::CollisionPolygon2D* _body_stand = nullptr;
  engine::CollisionPolygon2D* _body_duck = nullptr;
  engine::AnimatedSprite2D* _sprite = nullptr;

  engine::Signal<> jumped;
  engine::Signal<> grounded;
  engine::Signal<> died;

  State state() const { return _sm.state(); }
  bool is_ducking_shape() const { return _body_duck && !_body_duck->is_disabled(); }
  // Whether the trigger area overlaps the ground body now.
  bool is_touching_ground() const;

  void run() { _sm.handle(RunEvent{}); }
  void jump() { _sm.handle(JumpEvent{}); }
  void duck() { _sm.handle(DuckEvent{}); }
  void die() { _sm.handle(DieEvent{}); }
  void restart() { _sm.handle(RestartEvent{}); }
  void revive() { _sm.handle(ReviveEvent{}); }

  void set_color(engine::Color color);

  void _ready() override;
  void _physics_process(double delta) override;

 private:
  void _build_machine();
  void _play(const char* animation);
  // The ducking outlines on or off at the end of the frame (not inside a contact report).
  void _set_ducking_shapes(bool ducking);
  void _on_body_entered(engine::CollisionObject2D* body);

  Machine _sm;
};

}  // namespace app
