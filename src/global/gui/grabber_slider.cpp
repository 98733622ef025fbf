/*
 * A slider whose thumb is a child control, moved by code instead of drawn by the slider. Changes
 * of value, range or size place the grabber at once from get_grabber_x(). A value change, _ready()
 * and a new scale also ask for a deferred placement, because the layout may still alter the width.
 * Both paths end in place_grabber(), which does nothing while no grabber is set.
 */
#include "global/gui/grabber_slider.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Color;
using engine::Vector2;

GrabberKnob::GrabberKnob(std::string name, float diameter) : Control(std::move(name)) {
  set_custom_minimum_size({diameter, diameter});
  set_size({diameter, diameter});
  set_mouse_filter(kMouseFilterIgnore);
}

void GrabberKnob::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  const float r = std::min(size.x, size.y) * 0.5f;
  const Vector2 c = size * 0.5f;
  // The shadow goes first so the white disc covers all but its lower rim, which reaches 3 units
  // below the disc.
  canvas.draw_circle(c + Vector2(0, 3), r, Color(0, 0, 0, 0.3f), true, -1, true);
  canvas.draw_circle(c, r, engine::colors::kWhite, true, -1, true);
}

GrabberSlider::GrabberSlider(std::string name) : HSlider(std::move(name)) {
  // The grabber child is the thumb: the slider draws none of its own.
  add_theme_constant_override("grabber_radius", 0);
}

void GrabberSlider::set_grabber(engine::Control* grabber) {
  _grabber = grabber;
  if (_grabber) {
    _grabber->set_mouse_filter(kMouseFilterIgnore);
    place_grabber();
  }
}

GrabberKnob* GrabberSlider::add_knob(float diameter) {
  auto* knob = add_child(std::make_unique<GrabberKnob>("Grabber", diameter));
  // Centred on the track across; the slider places it along.
  knob->set_anchor_and_offset(engine::kSideTop, 0.5f, -diameter / 2);
  // With a diameter of 44 the edges stand 22 above and 22 below the middle of the track.
  knob->set_anchor_and_offset(engine::kSideBottom, 0.5f, diameter / 2);
  knob->set_anchor_and_offset(engine::kSideLeft, 0, 0);
  knob->set_anchor_and_offset(engine::kSideRight, 0, diameter);
  set_grabber(knob);
  return knob;
}

float GrabberSlider::get_grabber_x() const {
  const float width = _grabber ? _grabber->get_size().x : 0.0f;
  const double span = get_max() - get_min();
  // No range: the start, rather than a division by zero.
  const double ratio = span > 0 ? std::clamp((get_value() - get_min()) / span, 0.0, 1.0) : 0.0;
  // Half the grabber overhangs at either end: at width 400 and grabber width 44, the minimum gives
  // -22, the midpoint 178 and the maximum 378.
  return float(-width / 2.0 + ratio * get_size().x);
}

void GrabberSlider::place_grabber() {
  if (!_grabber) return;
  _grabber->set_position({get_grabber_x(), _grabber->get_position().y});
}

void GrabberSlider::_place_grabber_deferred() {
  engine::SceneTree* tree = get_tree();
  if (!tree) {
    place_grabber();
    return;
  }
  if (_placement_queued) return;
  _placement_queued = true;
  tree->call_deferred(
      [this] {
        // Cleared before placing, so a later request can queue again.
        _placement_queued = false;
        place_grabber();
      },
      this);
}

void GrabberSlider::apply_palette(const engine::Ref<Palette>& palette) {
  if (_grabber && palette) _grabber->set_self_modulate(palette->icon_color);
}

void GrabberSlider::apply_scale(double) {
  engine::SceneTree* tree = get_tree();
  if (!tree) return;
  // A second scale change within the wait replaces the first connection, so one placement follows.
  // Zero means nothing is waiting.
  if (_scale_wait) tree->process_frame.disconnect(_scale_wait);
  _scale_wait = tree->process_frame.connect(
      this,
      [this] {
        // The one-shot connection is spent by now; forgetting its id keeps the next apply_scale()
        // from disconnecting a stale one.
        _scale_wait = 0;
        _place_grabber_deferred();
      },
      engine::kConnectOneShot);
}

void GrabberSlider::_ready() {
  HSlider::_ready();
  _place_grabber_deferred();
}

void GrabberSlider::_value_changed(double value) {
  HSlider::_value_changed(value);
  place_grabber();
  // Code may write the value before the layout has sized the slider: place it again then.
  _place_grabber_deferred();
}

void GrabberSlider::_range_changed() {
  HSlider::_range_changed();
  place_grabber();
}

void GrabberSlider::_size_changed_hook() {
  HSlider::_size_changed_hook();
  place_grabber();
}

}  // namespace app
