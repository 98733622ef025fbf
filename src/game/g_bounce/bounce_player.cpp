/*
 * Moves the player through its states: a charge begins on the ground, its release starts a leap,
 * and a floor contact ends it. _process() swings the charge and _physics_process() flies the body,
 * each acting in its own state only. Signals go out after the state has changed, so listeners read
 * the new values. Landing and charge times are kept to work out how quickly the next leap was
 * begun.
 */
#include "game/g_bounce/bounce_player.h"

#include "engine/core/scene_tree.h"
#include "engine/physics/shape_2d.h"
#include "engine/render/texture.h"
#include "game/g_bounce/bounce_pillar.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

constexpr const char* kBodySvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 64"><rect x="1" y="1" width="34" height="62" rx="12" fill="#fff"/></svg>)";
constexpr const char* kEyeSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 12 12"><circle cx="6" cy="6" r="5" fill="#fff"/></svg>)";

}  // namespace

BouncePlayer::BouncePlayer(std::string name) : CharacterBody2D() {
  set_name(std::move(name));
  // The shape and the body picture take _size as it is at construction; a later change to it does
  // not resize them.
  add_new_child<engine::CollisionShape2D>(engine::make_ref<engine::RectangleShape2D>(_size))
      ->set_name("CollisionShape");
  _body = add_new_child<engine::Sprite2D>("Body");
  _body->set_texture(engine::Texture::from_svg_text(kBodySvg, int(_size.x), int(_size.y)));
  _eye = add_new_child<engine::Sprite2D>("Eye");
  _eye->set_texture(engine::Texture::from_svg_text(kEyeSvg, 12, 12));
  // Looking forward, in the upper third.
  _eye->set_position({_size.x * 0.2f, -_size.y * 0.25f});
}

void BouncePlayer::_ready() {
  set_process(true);
  set_physics_process(true);
}

double BouncePlayer::_now() const {
  const engine::SceneTree* tree = get_tree();
  return tree ? tree->get_time() : 0.0;
}

double BouncePlayer::get_time_since_landing() const {
  return _now() - _last_landing_time;
}

void BouncePlayer::start_charging() {
  // Ignored in the air, when dead and while already charging.
  if (_state != State::IDLE && _state != State::LANDED) return;
  _state = State::CHARGING;
  _charge_started.reset();
  // Without a landing since the restart there is nothing to measure from, so the start stays
  // empty.
  if (_landed_at) _charge_started = _now();
}

double BouncePlayer::release_jump() {
  if (_state != State::CHARGING) return 0;
  // A charge of 50 gives a power of 0.5. The charge itself keeps its value until the landing.
  const double power = _charge.value / bounce_rules::MAX_CHARGE;
  _state = State::JUMPING;
  _velocity = bounce_rules::jump_velocity(power);
  jumped.emit();
  return power;
}

// Works from any state. Afterwards charging, release and flight are all refused until restart().
void BouncePlayer::die() {
  _state = State::DEAD;
  died.emit();
}

void BouncePlayer::restart() {
  _state = State::IDLE;
  _charge = {};
  _velocity = {};
  velocity = {};
  // Cleared so that the first leap after a restart yields no quick interval; _last_landing_time is
  // left alone.
  _landed_at.reset();
  _charge_started.reset();
  _quick_interval.reset();
  set_position({0, 0});
}

void BouncePlayer::_process(double delta) {
  if (_state == State::CHARGING) _charge = bounce_rules::swing(_charge, delta);
}

void BouncePlayer::_physics_process(double delta) {
  if (_state != State::JUMPING) return;
  _velocity.y += float(GRAVITY * delta);
  // _velocity holds the speed between steps, and velocity is set from it each time, so what the
  // slide does to velocity is not carried over.
  velocity = _velocity;
  move_and_slide();
  // Touching a pillar's top clears the forward speed as well, which does no harm because _land()
  // zeroes all of it.
  for (int i = 0; i < get_slide_collision_count(); ++i)
    if (dynamic_cast<BouncePillar*>(get_slide_collision(i).get_collider())) _velocity.x = 0;
  if (is_on_floor()) _land();
}

void BouncePlayer::_land() {
  const double now = _now();
  _quick_interval.reset();
  // Must run before _landed_at is overwritten. Landing at 2.0 s, charging at 2.2 s and landing
  // again at 3.0 s gives 0.2.
  if (_landed_at && _charge_started) _quick_interval = *_charge_started - *_landed_at;
  _state = State::LANDED;
  _velocity = {};
  velocity = {};
  _last_landing_time = now;
  _landed_at = now;
  _charge = {};
  grounded.emit();
}

void BouncePlayer::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _body->set_self_modulate(palette->color_1);
  _eye->set_self_modulate(palette->icon_color);
}

}  // namespace app
