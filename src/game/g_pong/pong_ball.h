#pragma once
// The ball: a character body that moves itself at each fixed step, stops at the first contact
// (the rest of that step's motion is dropped) and rebounds from the paddles and the court's
// edges, a little faster after each contact. It rests while its direction is zero.
#include "engine/core/task.h"
#include "engine/physics/physics_body_2d.h"

namespace app {

class PongBall : public engine::CharacterBody2D {
 public:
  static constexpr float RADIUS = 18;
  // The ball's own layer; it collides with layer 1 (the paddles and the top and bottom edges).
  static constexpr uint32_t LAYER = 1u << 2;

  explicit PongBall(std::string name = "PongBall");
  ~PongBall() override;

  // --- exported ---
  float init_speed = 1000;             // px/s
  float rebound_speed_increment = 50;  // px/s per contact
  float reset_zoom_scale = 1.8f;
  double reset_time = 0.2;

  float speed = 1000;
  engine::Vector2 get_direction() const { return _direction; }
  // A non-zero direction turns the fixed-rate flight on, a zero one off.
  void set_direction(engine::Vector2 direction);
  bool is_resting() const { return _direction.x == 0 && _direction.y == 0; }
  // Contacts since the last reset.
  int contacts() const { return _contacts; }
  // The drawn size over the body's (the reset's zoom).
  float look_scale() const { return _look_scale; }

  // Back at rest at the court's centre in colour 3 of the palette in force, at the starting
  // speed, zooming from reset_zoom_scale to 1.
  engine::Task<> reset_async();

  // A paddle or the court's bound was touched.
  engine::Signal<engine::CollisionObject2D*> body_entered;

  void _ready() override;
  void _process(double delta) override;
  void _physics_process(double delta) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  void _set_look_scale(float s);

  engine::Vector2 _direction;
  int _contacts = 0;
  float _look_scale = 1;
  // The reset's zoom runs in _process so that a reset during another ends both awaits.
  double _zoom_time = 0, _zoom_elapsed = 0;
  engine::Signal<> _zoom_finished;
};

}  // namespace app
