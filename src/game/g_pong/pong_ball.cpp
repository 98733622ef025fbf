/*
 * Flies the ball at the fixed rate and animates its reset at the frame rate, switching each
 * callback off when it has nothing to do. set_direction() controls the flight, and a contact
 * changes direction and speed before it is announced. reset_async() rests the ball, arms the zoom
 * and waits for _zoom_finished, which _process() emits at the end.
 */
#include "game/g_pong/pong_ball.h"

#include "engine/render/canvas.h"
#include "engine/util/easing.h"
#include "game/g_pong/pong_player.h"
#include "game/g_pong/pong_rules.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Vector2;

PongBall::PongBall(std::string name) {
  set_name(std::move(name));
  add_new_child<engine::CollisionShape2D>(engine::make_ref<engine::CircleShape2D>(RADIUS))
      ->set_name("Shape");
  set_collision_layer(LAYER);
  set_collision_mask(1);
  set_physics_process(false);
  set_process(false);
}

PongBall::~PongBall() {
  cancel_tasks();
}

void PongBall::_ready() {
  reset_async().detach();
}

void PongBall::set_direction(Vector2 direction) {
  _direction = direction;
  set_physics_process(!is_resting());
}

void PongBall::_physics_process(double delta) {
  if (is_resting()) return;
  auto hit = move_and_collide(_direction * (speed * float(delta)));
  if (!hit) return;
  engine::CollisionObject2D* other = hit->get_collider();
  if (auto* paddle = dynamic_cast<PongPlayer*>(other)) {
    _direction = PongRules::paddle_rebound(_direction, hit->normal, hit->position.y,
                                           paddle->get_global_position().y, paddle->get_size(),
                                           paddle->reflection_angle_spread);
  } else {
    _direction = PongRules::edge_rebound(_direction, hit->normal);
  }
  // The speed is worked out from the count and init_speed, not from the last speed. The signal
  // goes last, so listeners see the rebound already applied and nothing here overwrites what they
  // change.
  ++_contacts;
  speed = PongRules::speed_after(_contacts, init_speed, rebound_speed_increment);
  body_entered.emit(other);
}

engine::Task<> PongBall::reset_async() {
  const PaletteManager* palettes = PaletteManager::instance();
  const engine::Ref<Palette>& palette =
      palettes ? palettes->get_palette_in_force() : engine::Ref<Palette>();
  set_self_modulate(palette ? palette->color_3 : Palette().color_3);
  set_position({0, 0});
  set_direction({0, 0});
  speed = init_speed;
  _contacts = 0;
  _zoom_time = TweenManager::scaled(reset_time);
  _zoom_elapsed = 0;
  // Outside the tree no frame would finish the zoom and the await would hang. Emitting here also
  // releases an earlier reset that is still waiting.
  if (!is_inside_tree() || _zoom_time <= 0) {
    _zoom_time = 0;
    set_process(false);
    _set_look_scale(1);
    _zoom_finished.emit();
    co_return;
  }
  _set_look_scale(reset_zoom_scale);
  set_process(true);
  co_await _zoom_finished;
}

void PongBall::_process(double delta) {
  if (_zoom_time <= 0) {
    set_process(false);
    return;
  }
  _zoom_elapsed += delta;
  const double t = _zoom_elapsed / _zoom_time;
  if (t >= 1) {
    // Cleared before the signal, so a reset begun by a listener keeps the zoom it has just armed.
    _zoom_time = 0;
    set_process(false);
    _set_look_scale(1);
    _zoom_finished.emit();
    return;
  }
  // The back curve overshoots 1 before settling: k = 1.05 gives 1.8 - 0.8 * 1.05 = 0.96, briefly
  // smaller than the body.
  const double k = engine::ease(engine::Transition::kBack, engine::EaseType::kOut, t);
  _set_look_scale(float(reset_zoom_scale + (1.0 - reset_zoom_scale) * k));
}

void PongBall::_set_look_scale(float s) {
  _look_scale = s;
  queue_redraw();
}

void PongBall::_draw(engine::Canvas& canvas) {
  // Drawn white so that the self modulate alone sets the colour. Only the picture scales; the
  // collision circle stays at RADIUS.
  canvas.draw_circle({0, 0}, RADIUS * _look_scale, engine::colors::kWhite);
}

}  // namespace app
