#pragma once
// The enemy of Sliding Puzzle: its element's picture in its element's colour, with hit points
// that may fall below zero, and a shake when hit. Also the hit particle that flies from a popped
// orb to the enemy.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "game/g_sliding_puzzle/sp_rules.h"

namespace app {

class SpEnemy : public engine::Control {
 public:
  static constexpr float SIZE = 220;

  SpEnemy();

  float hit_amplitude = 10;

  SpElement element = SpElement::FIRE;
  int64_t hp = 0;

  void set_look(engine::Color tint, engine::Ref<engine::Texture> picture);
  engine::Color get_tint() const { return _tint; }
  // Nothing for 0 or less; else the hit points fall and the enemy shakes around its rest place.
  void take_damage(int64_t damage);

  void _ready() override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Color _tint;
  engine::Ref<engine::Texture> _picture;
  engine::Vector2 _rest;
  engine::Ref<engine::Tween> _shake;
};

class SpHitParticle : public engine::Control {
 public:
  static constexpr float RADIUS = 10;
  SpHitParticle();
  engine::Color color;
  void _draw(engine::Canvas& canvas) override;
};

}  // namespace app
