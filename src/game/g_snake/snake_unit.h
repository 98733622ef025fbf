#pragma once
// One unit of the snake: a 36 px sprite that shows the head, the tail or a body picture
// (straight, left or right turn) turned to its facing. The pictures are drawn facing right and
// rasterised once in each of the four facings, so the sprite itself is never rotated. The
// palette tints it through its self-modulate, so its own modulate is free for the appearing and
// vanishing animations.
#include <string>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/render/texture.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/util/directions.h"
#include "engine/util/tween.h"
#include "game/g_snake/snake_rules.h"

namespace app {

class SnakeUnit : public engine::Sprite2D {
 public:
  static constexpr const char* PATH = "game/g_snake/snake_unit";
  static constexpr float SIZE = 36;
  // The scale of a unit that is not shown.
  static constexpr float EPSILON = 0.001f;

  enum class Type { HEAD = 0, BODY = 1, TAIL = 2 };
  using BodyPicture = SnakeRules::BodyPicture;

  SnakeUnit();

  Type get_type() const { return _type; }
  // Shows the head, the straight body or the tail picture.
  void set_type(Type type);
  BodyPicture get_body_picture() const { return _picture; }

  engine::Direction get_facing() const { return _facing; }
  void set_facing(engine::Direction facing);
  // The cell of its position (36 px per cell, rounded on each axis).
  engine::Vector2i grid_position() const;
  void set_grid_position(engine::Vector2i cell);

  // A body unit takes the picture of its bend towards the unit ahead; head and tail keep theirs.
  void render(const SnakeUnit& ahead);

  // From EPSILON to full size and opaque white, easing "back" out.
  engine::Task<> spawn_async(double duration);
  // To EPSILON and transparent, easing cubic in.
  engine::Task<> pop_async(double duration);

  // The pictures in a facing, white for the palette to tint.
  static const engine::Ref<engine::Texture>& head_texture(engine::Direction facing);
  static const engine::Ref<engine::Texture>& tail_texture(engine::Direction facing);
  static const engine::Ref<engine::Texture>& body_texture(BodyPicture picture,
                                                          engine::Direction facing);

 private:
  void _show_picture();
  // Scale and tint together over the duration (none with animations off).
  engine::Task<> _tween_async(engine::Ref<engine::Tween> tw, engine::Vector2 scale,
                              engine::Color tint, double duration);

  Type _type = Type::BODY;
  BodyPicture _picture = BodyPicture::STRAIGHT;
  engine::Direction _facing = engine::Direction::RIGHT;
  engine::Ref<engine::Tween> _tween;
};

}  // namespace app
