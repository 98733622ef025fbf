#pragma once
// The ball of Fall Down: a rigid body that falls and rolls on the bricks, with an on-screen
// notifier that tells when it is gone.
#include "engine/core/signal.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene2d/polygon_2d.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"

namespace app {

class FdPlayer : public engine::RigidBody2D {
 public:
  static constexpr float RADIUS = 22;

  FdPlayer();

  engine::Polygon2D* _sprite = nullptr;
  engine::Polygon2D* _mark = nullptr;  // shows it rolling
  engine::VisibleOnScreenNotifier2D* _notifier = nullptr;

  engine::Signal<> screen_entered;
  engine::Signal<> screen_exited;

  // To the world's origin at its first rotation, without speed.
  void reset();
  void set_color(engine::Color color);

  void _ready() override;

 private:
  float _initial_rotation = 0;
};

}  // namespace app
