/*
 * Draws a ring, a target with a narrower centre zone and a rotating hand, and judges taps by the
 * angle between hand and target. _process turns the hand while processing is on; hit judges the
 * angle, then reverses the hand, throws the target and reports the score, or fails the run. Both
 * zones are given the same rotation, so one angle serves both thresholds. _ready has to run before
 * the first hit, since it works out those thresholds from the controls' sizes.
 */
#include "game/g_spin_around/g_spin_around.h"

#include <cmath>
#include <string>

#include "engine/render/texture.h"
#include "engine/util/tween.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string svg_open(float w, float h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(int(w)) +
         "\" height=\"" + std::to_string(int(h)) + "\">";
}

// A white picture for the palette to tint, laid out from the top centre of the screen.
engine::TextureRect* picture(engine::Node* parent, const char* name, const std::string& svg,
                             float left, float top, float w, float h) {
  auto* r = parent->add_new_child<engine::TextureRect>(
      name, engine::Texture::from_svg_text(svg, int(w), int(h)));
  gui_style::place_top_centre(r, left, top, w, h);
  return r;
}

std::string disc_svg(float r) {
  return svg_open(2 * r, 2 * r) + "<circle cx=\"" + std::to_string(r) + "\" cy=\"" +
         std::to_string(r) + "\" r=\"" + std::to_string(r) + "\" fill=\"#fff\"/></svg>";
}

std::string ring_svg() {
  // The stroke is centred on RING_RADIUS, so half its width lies outside: 250 + 14 = 264. A
  // picture smaller than twice that would cut the outer edge.
  const float half = GSpinAround::RING_RADIUS + GSpinAround::RING_WIDTH / 2;
  return svg_open(2 * half, 2 * half) + "<circle cx=\"" + std::to_string(half) + "\" cy=\"" +
         std::to_string(half) + "\" r=\"" + std::to_string(GSpinAround::RING_RADIUS) +
         "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"" +
         std::to_string(GSpinAround::RING_WIDTH) + "\"/></svg>";
}

// A zone on the ring: a block over the ring's band at the top of a control whose bottom centre
// is the ring's centre.
std::string zone_svg(float w) {
  const float h = GSpinAround::ZONE_HEIGHT;
  // The block reaches 8 pixels beyond the band on both sides: with h = 280 the top is 280 - 250 -
  // 14 - 8 = 8 and the block ends at 52, while the band covers 16 to 44.
  const float top = h - GSpinAround::RING_RADIUS - GSpinAround::RING_WIDTH / 2 - 8;
  return svg_open(w, h) + "<rect x=\"0\" y=\"" + std::to_string(top) + "\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(GSpinAround::RING_WIDTH + 16) +
         "\" rx=\"" + std::to_string(std::min(w / 2, 10.0f)) + "\" fill=\"#fff\"/></svg>";
}

std::string hand_svg() {
  const float w = GSpinAround::HAND_WIDTH, h = GSpinAround::ZONE_HEIGHT;
  // Runs 20 pixels in under the hub, which is added after the hand and hides its inner end: 280 -
  // 150 + 20 = 150.
  const float len = h - GSpinAround::HUB_RADIUS + 20;
  return svg_open(w, h) + "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(len) + "\" rx=\"" + std::to_string(w / 2) + "\" fill=\"#fff\"/></svg>";
}

// A control that turns about the ring's centre: its bottom centre.
engine::TextureRect* spoke(engine::Node* parent, const char* name, const std::string& svg,
                           float w) {
  const float h = GSpinAround::ZONE_HEIGHT;
  auto* r = picture(parent, name, svg, -w / 2, GSpinAround::CENTRE_Y - h, w, h);
  // The pivot is the point placed at CENTRE_Y, so setting the rotation alone carries the picture
  // round the ring.
  r->set_pivot_offset({w / 2, h});
  return r;
}

}  // namespace

GSpinAround::GSpinAround() : ReflexGame("GSpinAround", INIT_WAIT_TIME) {
  const float bg = RING_RADIUS - RING_WIDTH / 2;
  _background = picture(this, "Background", disc_svg(bg), -bg, CENTRE_Y - bg, 2 * bg, 2 * bg);
  const float half = RING_RADIUS + RING_WIDTH / 2;
  _ring = picture(this, "Ring", ring_svg(), -half, CENTRE_Y - half, 2 * half, 2 * half);
  _trigger = spoke(this, "Trigger", zone_svg(TARGET_WIDTH), TARGET_WIDTH);
  _sub_trigger = spoke(this, "SubTrigger", zone_svg(CENTRE_WIDTH), CENTRE_WIDTH);
  _hand = spoke(this, "Hand", hand_svg(), HAND_WIDTH);
  _foreground = picture(this, "Foreground", disc_svg(HUB_RADIUS), -HUB_RADIUS,
                        CENTRE_Y - HUB_RADIUS, 2 * HUB_RADIUS, 2 * HUB_RADIUS);
  // The bursts sit on the ring's band and turn with their zones.
  const engine::Vector2 on_ring{0, ZONE_HEIGHT - RING_RADIUS};
  _trigger_particles = _trigger->add_new_child<BoomParticles>("TriggerParticles");
  // Counted from the zone's top left corner: half the width centres the burst, and y = 280 - 250 =
  // 30 is the middle of the band.
  _trigger_particles->set_position(on_ring + engine::Vector2(TARGET_WIDTH / 2, 0));
  _sub_trigger_particles = _sub_trigger->add_new_child<BoomParticles>("SubTriggerParticles");
  _sub_trigger_particles->set_position(on_ring + engine::Vector2(CENTRE_WIDTH / 2, 0));
}

GSpinAround::~GSpinAround() {
  cancel_tasks();
}

void GSpinAround::_ready() {
  ReflexGame::_ready();
  // The hand stays still until a start or a revive turns processing on.
  set_process(false);
  // With the default sizes (110 + 14) / 2 / 280 gives about 12.5 degrees for the target, and (30 +
  // 14) / 2 / 280 about 4.5 for the centre.
  _target_threshold =
      SaRules::threshold_deg(_trigger->get_size().x, _hand->get_size().x, _trigger->get_size().y);
  _centre_threshold = SaRules::threshold_deg(_sub_trigger->get_size().x, _hand->get_size().x,
                                             _sub_trigger->get_size().y);
}

double GSpinAround::hand_to_target_deg() const {
  return SaRules::angle_between_deg(_hand->get_rotation(), _trigger->get_rotation());
}

void GSpinAround::_process(double delta) {
  // Speed is in radians per second. The rotation is not wrapped here, because angle_between_deg
  // drops whole turns.
  _hand->set_rotation(float(_hand->get_rotation() + speed * delta * direction));
}

void GSpinAround::hit() {
  if (state() != State::STARTED) return;
  const Hit h = SaRules::judge(hand_to_target_deg(), _target_threshold, _centre_threshold);
  if (h == Hit::NONE) {
    _fail();
    return;
  }
  SfxManager* sfx = SfxManager::instance();
  VibrationManager* vib = VibrationManager::instance();
  if (h == Hit::NORMAL) {
    _trigger_particles->restart();
    if (sfx) sfx->play("pop");
    if (vib) vib->vibrate(VibrationStrength::LIGHT);
  } else {
    _trigger_particles->restart();
    _sub_trigger_particles->restart();
    if (sfx) sfx->play("shatter");
    if (vib) vib->vibrate(VibrationStrength::MEDIUM);
  }
  direction = -direction;
  _throw_target();
  // With the defaults ten hits take the hand from 2.0 to 3.0 radians per second; an endless game
  // keeps its speed.
  if (!is_endless()) speed += speed_increment;
  _succeed(h == Hit::CENTER ? center_hit_score : normal_hit_score);
}

void GSpinAround::_set_target_rotation(float radians) {
  _trigger->set_rotation(radians);
  _sub_trigger->set_rotation(radians);
}

void GSpinAround::_throw_target() {
  // The throw is measured from where the target is now, even in the middle of an earlier throw. A
  // draw of -10 with a minimum of 45 turns it by -55 degrees, converted to the radians that
  // rotations use.
  const float from = _trigger->get_rotation();
  const float to =
      from + float(SaRules::throw_delta_deg(random(), trigger_min_reset_delta) * kPi / 180.0);
  // Two live tweens would both write the rotation, so the earlier one is ended first.
  if (_throw) _throw->kill();
  _throw = create_tween();
  _throw->set_trans(engine::Transition::kExpo)->set_ease(engine::EaseType::kOut);
  TweenManager* tm = TweenManager::instance();
  auto set = [this](float r) { _set_target_rotation(r); };
  if (tm) {
    // Detached, so hit does not wait for it: a tap during the throw is judged against the target's
    // moving angle.
    tm->tween_method_async(_throw, set, from, to, trigger_reset_time).detach();
  } else {
    _set_target_rotation(to);
  }
}

void GSpinAround::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _ring->set_self_modulate(palette->color_4);
  _trigger->set_self_modulate(palette->color_3);
  _sub_trigger->set_self_modulate(palette->color_2);
  _hand->set_self_modulate(palette->color_1);
  _background->set_self_modulate(palette->background_color);
  _foreground->set_self_modulate(palette->color_2);
  _trigger_particles->set_modulate(palette->color_3);
  _sub_trigger_particles->set_modulate(palette->color_2);
}

Task<> GSpinAround::_do_start_async(Dictionary data) {
  _begin(data);
  speed = init_speed;
  direction = -direction;
  set_process(true);
  _restart_countdown();
  co_return;
}

Task<> GSpinAround::_do_stop_async(Dictionary data) {
  // Stops the hand before awaiting the base class, so it does not sweep on in the meantime.
  set_process(false);
  co_await ReflexGame::_do_stop_async(std::move(data));
}

Task<> GSpinAround::_do_revive_async(Dictionary) {
  direction = -direction;
  set_process(true);
  co_return;
}

Task<> GSpinAround::_do_restart_async(Dictionary data) {
  set_process(false);
  co_await ReflexGame::_do_restart_async(std::move(data));
}

}  // namespace app
