#pragma once
// One pillar of the Bounce field: a static body whose origin is the middle of its top edge; its
// collision rectangle and its picture hang below it. The picture is drawn at the pillar's true
// size from its material's "size", so resizing never stretches the rounded top.
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/render/material.h"
#include "engine/scene2d/node_2d.h"

namespace app {

// Draws a pillar of the material's "size" (width, height) with its top centre at the origin.
class PillarSprite : public engine::Node2D {
 public:
  static constexpr float CORNER_RADIUS = 10;
  explicit PillarSprite(std::string name = "Sprite");
  void _draw(engine::Canvas& canvas) override;
};

class BouncePillar : public engine::StaticBody2D {
 public:
  explicit BouncePillar(std::string name = "BouncePillar");

  // Placed pillars count from 0 since the field's reset; -1 until placed.
  int absolute_index = -1;

  float get_pillar_width() const { return _width; }
  float get_pillar_height() const { return _height; }
  void set_pillar_width(float width);
  void set_pillar_height(float height);
  float get_right_edge() const { return get_position().x + _width / 2; }

  engine::CollisionShape2D* _collision = nullptr;
  PillarSprite* _sprite = nullptr;

  void set_color(engine::Color color);

 private:
  void _resize();
  float _width = 100;
  float _height = 400;
};

}  // namespace app
