/*
 * Sets up the ball's body, sprite and screen notifier, and keeps its colour and sprite tint in
 * step through set_color.
 */
#include "game/g_color_switch/cs_player.h"

#include "engine/physics/collision_object_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/render/texture.h"
#include "global/services/palettes/palette.h"

namespace app {

using cs_rules::BALL_RADIUS;

namespace {

constexpr const char* kBallSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32"><circle cx="16" cy="16" r="16" fill="#fff"/></svg>)";

}  // namespace

CsPlayer::CsPlayer(std::string name) {
  set_name(std::move(name));
  set_mass(cs_rules::ball_mass());
  set_gravity_scale(cs_rules::GRAVITY_SCALE);
  add_new_child<engine::CollisionShape2D>(engine::make_ref<engine::CircleShape2D>(BALL_RADIUS))
      ->set_name("Shape");
  _sprite = add_new_child<engine::Sprite2D>("Sprite");
  // The disc is white because modulation multiplies: white times the ball's colour shows exactly
  // that colour.
  _sprite->set_texture(
      engine::Texture::from_svg_text(kBallSvg, int(2 * BALL_RADIUS), int(2 * BALL_RADIUS)));
  _notifier = add_new_child<engine::VisibleOnScreenNotifier2D>("Notifier");
  _notifier->set_rect({{-BALL_RADIUS, -BALL_RADIUS}, {2 * BALL_RADIUS, 2 * BALL_RADIUS}});
  _notifier->screen_exited.connect(this, [this] { screen_exited.emit(); });
  // Comes last since set_color needs _sprite; with no palette yet, the default icon colour is
  // used.
  reset_color();
}

void CsPlayer::set_color(engine::Color color) {
  _color = color;
  _sprite->set_self_modulate(color);
}

void CsPlayer::jump() {
  if (is_freeze_enabled()) return;
  // Clearing the speed makes every tap rise equally. Otherwise a ball falling at 500 px/s would
  // leave at about 267 instead of 767.
  set_linear_velocity({0, 0});
  apply_central_impulse({0, -impulse});
}

void CsPlayer::reset_color() {
  set_color(_palette ? _palette->icon_color : Palette().icon_color);
}

void CsPlayer::apply_palette(const engine::Ref<Palette>& palette) {
  _palette = palette;
  reset_color();
}

}  // namespace app
