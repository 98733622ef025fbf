#pragma once
// A paddle: a static body with one upright rectangle, moved by its controller or the bot and
// drawn as a rounded bar in its seat's colour (its self-modulate).
#include "engine/physics/physics_body_2d.h"
#include "engine/render/style_box.h"

namespace app {

class PongPlayer : public engine::StaticBody2D {
 public:
  static constexpr float WIDTH = 28;
  static constexpr float DEFAULT_SIZE = 220;

  explicit PongPlayer(std::string name = "PongPlayer");

  // --- exported ---
  double reflection_angle_spread = 75;  // degrees, at the paddle's ends

  // The height of the collision rectangle.
  float get_size() const { return _size; }
  void set_size(float size);

  void _draw(engine::Canvas& canvas) override;

 private:
  float _size = DEFAULT_SIZE;
  engine::Ref<engine::RectangleShape2D> _shape;
  engine::Ref<engine::StyleBoxFlat> _look;
};

}  // namespace app
