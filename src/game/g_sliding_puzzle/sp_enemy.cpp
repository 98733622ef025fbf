/*
 * Draws an enemy that shakes when it loses hit points, and a small disc for hits. The tint goes
 * through the material: set_look writes it there and _draw reads it back. take_damage swings the
 * control around the position that _ready recorded, so _ready has to run before the first hit.
 */
#include "game/g_sliding_puzzle/sp_enemy.h"

#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/util/tween.h"
#include "global/services/tween_manager.h"

namespace app {

SpEnemy::SpEnemy() : Control("SpEnemy") {
  set_size({SIZE, SIZE});
  set_pivot_offset({SIZE / 2, SIZE / 2});
  set_mouse_filter(kMouseFilterIgnore);
  set_material(engine::make_ref<engine::Material>());
}

void SpEnemy::_ready() {
  // Read once, so a position set later is dropped at the next hit, which starts again from here.
  _rest = get_position();
}

void SpEnemy::set_look(engine::Color tint, engine::Ref<engine::Texture> picture) {
  _tint = tint;
  _picture = std::move(picture);
  // The enemy's tint is its material's "modulate", as a tinting shader would take it.
  get_material()->set_shader_parameter("modulate", tint);
  queue_redraw();
}

void SpEnemy::take_damage(int64_t damage) {
  if (damage <= 0) return;
  hp -= damage;
  // The old shake must stop before the position is reset, or two tweens would move the control at
  // once.
  if (_shake) _shake->kill();
  set_position(_rest);
  TweenManager* tm = TweenManager::instance();
  const double step = tm ? tm->duration_of(0.1) : 0.1;
  const float a = hit_amplitude;
  _shake = create_tween();
  // With _rest at (100, 50) and amplitude 10 the targets are (110, 60), (110, 40), (90, 40), (90,
  // 60) and (100, 50), so the shake ends where it began.
  for (engine::Vector2 d : {engine::Vector2(a, a), engine::Vector2(a, -a), engine::Vector2(-a, -a),
                            engine::Vector2(-a, a), engine::Vector2(0, 0)})
    _shake->tween_property(this, &engine::Control::get_position, &engine::Control::set_position,
                           _rest + d, step);
}

void SpEnemy::_draw(engine::Canvas& canvas) {
  const engine::Color tint = get_material()->get_color("modulate", _tint);
  if (_picture)
    canvas.draw_texture_rect(_picture.get(), engine::Rect2(0, 0, SIZE, SIZE), false, tint);
  else
    canvas.draw_circle({SIZE / 2, SIZE / 2}, SIZE / 2, tint);
}

SpHitParticle::SpHitParticle() : Control("SpHitParticle") {
  set_size({2 * RADIUS, 2 * RADIUS});
  set_pivot_offset({RADIUS, RADIUS});
  set_mouse_filter(kMouseFilterIgnore);
}

void SpHitParticle::_draw(engine::Canvas& canvas) {
  canvas.draw_circle({RADIUS, RADIUS}, RADIUS, color);
}

}  // namespace app
