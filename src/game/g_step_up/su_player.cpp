/*
 * Animates a square body with an eye through two tweens: _pulse for the change of scale and the
 * glance of a step, _move for falling and rising. A new animation kills the earlier tween of its
 * own kind, so a pulse and a move can overlap. _ready has to run first, because it stores the full
 * size and the eye's resting place that the animations return to.
 */
#include "game/g_step_up/su_player.h"

#include <cmath>

#include "engine/scene2d/viewport.h"
#include "game/g_step_up/su_brick.h"
#include "game/g_step_up/su_brick_set.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Task;
using engine::Vector2;

namespace {
// In the player's own units (it is scaled to its size).
constexpr float kEyeSize = 0.24f;
constexpr float kEyeX = 0.2f;
constexpr float kEyeY = -0.12f;
}  // namespace

SuPlayer::SuPlayer(std::string name) : engine::Node2D(std::move(name)) {
  // The children inherit this scale, so their places and sizes are fractions of the body: the eye
  // is 0.24 wide, with its centre 0.2 from the middle.
  set_scale({SIZE, SIZE});
  // Keeps the player in front of the brick set, which joins the world after it.
  set_z_index(1);
  _body = add_new_child<engine::Sprite2D>("Body");
  _body->set_texture(su_unit_texture());
  _eye = add_new_child<engine::Node2D>("Eye");
  _eye->set_position({kEyeX, kEyeY});
  _eye_shape = _eye->add_new_child<engine::Sprite2D>("EyeShape");
  _eye_shape->set_texture(su_unit_texture());
  _eye_shape->set_scale({kEyeSize, kEyeSize});
}

SuPlayer::~SuPlayer() {
  cancel_tasks();
}

void SuPlayer::_ready() {
  _size = get_scale();
  _eye_rest_x = _eye->get_position().x;
}

Task<> SuPlayer::advance_async(SuRules::Side side, double duration) {
  if (_pulse) _pulse->kill();
  // Starts from the stored size, not the current scale, so a pulse cut short by a quick step does
  // not build up in the next.
  set_scale(_size * float(advance_scale));
  _pulse = create_tween();
  _pulse->set_parallel(true);
  _pulse->set_trans(engine::Transition::kCubic)->set_ease(engine::EaseType::kOut);
  _pulse->tween_property(this, &Node2D::get_scale, &Node2D::set_scale, _size, duration);
  _pulse->tween_property(_eye, &Node2D::get_position, &Node2D::set_position,
                         Vector2(_eye_rest_x * float(side), _eye->get_position().y), duration);
  co_await _pulse;
}

float SuPlayer::fallen_y() const {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const float h = vp ? vp->get_visible_rect().size.y : engine::Viewport::kDesignSize.y;
  const float cam_y = camera ? camera->get_position().y : 0;
  // Here the player's top edge meets the bottom of the view. With a visible height of 1600 GStepUp
  // puts the camera at y = -20, which gives 780 plus half the player's size.
  return cam_y + (h + _size.y) / 2;
}

Task<> SuPlayer::fall_async(double duration) {
  const float to = fallen_y();
  // A player that is already down returns at once instead of waiting out the duration.
  if (std::fabs(get_position().y - to) < 0.5f) co_return;
  if (_move) _move->kill();
  _move = create_tween();
  _move->set_trans(engine::Transition::kQuad)->set_ease(engine::EaseType::kIn);
  TweenManager* tm = TweenManager::instance();
  const Vector2 target(get_position().x, to);
  if (!tm) {
    set_position(target);
    co_return;
  }
  auto job = tm->tween_property_async(_move, this, &Node2D::get_position, &Node2D::set_position,
                                      target, duration);
  co_await job;
}

Task<> SuPlayer::rise_async(double duration) {
  float side = -1;
  if (brick_set)
    if (SuBrick* next = brick_set->next_brick())
      side = next->get_global_position().x > get_global_position().x ? 1.0f : -1.0f;
  if (_move) _move->kill();
  _move = create_tween();
  // Eye and body move together, so the one co_await ends when both are done.
  _move->set_parallel(true);
  _move->set_trans(engine::Transition::kQuad)->set_ease(engine::EaseType::kOut);
  const double d = TweenManager::scaled(duration);
  _move->tween_property(_eye, &Node2D::get_position, &Node2D::set_position,
                        Vector2(_eye_rest_x * side, _eye->get_position().y), d);
  _move->tween_property(this, &Node2D::get_position, &Node2D::set_position,
                        Vector2(get_position().x, 0), d);
  co_await _move;
}

void SuPlayer::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _body->set_self_modulate(palette->color_1);
  _eye_shape->set_self_modulate(palette->icon_color);
}

}  // namespace app
