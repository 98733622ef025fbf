/*
 * Lets a finger or the wheel set the value of a Range by a grabber on a track. Touch positions
 * become a ratio, which the base class turns into a clamped and snapped value; drawing goes the
 * other way, from ratio to grabber centre. Both directions use the same grabber extent, so the
 * grabber lands under the finger apart from snapping. One finger owns a drag from its press to its
 * release.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"

namespace engine {

Slider::Slider(bool vertical, std::string name) : Range(std::move(name)), _vertical(vertical) {
  set_mouse_filter(kMouseFilterStop);
  set_focus_mode(kFocusAll);
}

void Slider::set_editable(bool on) {
  _editable = on;
  queue_redraw();
}

// The grabber's length along the track: the icon's, or the diameter of the drawn circle. Layout,
// drawing and touch handling share it and must agree.
float Slider::_grabber_extent() const {
  if (auto icon = get_theme_icon("grabber"))
    return _vertical ? icon->get_size().y : icon->get_size().x;
  return 2.0f * float(get_theme_constant("grabber_radius"));
}

Vector2 Slider::get_minimum_size() const {
  Vector2 track;
  if (StyleBox* s = get_theme_stylebox("slider")) track = s->get_minimum_size();
  float g = _grabber_extent();
  if (auto icon = get_theme_icon("grabber")) {
    Vector2 is = icon->get_size();
    return _vertical ? Vector2(std::max(track.x, is.x), is.y)
                     : Vector2(is.x, std::max(track.y, is.y));
  }
  return _vertical ? Vector2(std::max(track.x, g), g) : Vector2(g, std::max(track.y, g));
}

// The centre stays half a grabber away from both ends, so the grabber does not stick out: 220 wide
// with a grabber of 20, ratio 0.25 gives 10 + 200 * 0.25 = 60.
Vector2 Slider::get_grabber_center() const {
  const Vector2 size = get_size();
  const float g = _grabber_extent();
  const float ratio = float(get_as_ratio());
  if (_vertical) {
    float span = std::max(0.0f, size.y - g);
    // The y axis points down, so the ratio is turned round to put the maximum at the top.
    return {size.x * 0.5f, g * 0.5f + span * (1 - ratio)};
  }
  float span = std::max(0.0f, size.x - g);
  return {g * 0.5f + span * ratio, size.y * 0.5f};
}

// The inverse of get_grabber_center: in the same 220 wide slider, x = 60 gives 0.25 again. The
// span is at least 1 here, since it is a divisor and the control may be no longer than its
// grabber.
void Slider::_set_from_position(Vector2 local) {
  const Vector2 size = get_size();
  const float g = _grabber_extent();
  double ratio;
  if (_vertical) {
    float span = std::max(1.0f, size.y - g);
    ratio = 1.0 - (local.y - g * 0.5f) / span;
  } else {
    float span = std::max(1.0f, size.x - g);
    ratio = (local.x - g * 0.5f) / span;
  }
  set_as_ratio(std::clamp(ratio, 0.0, 1.0));
}

void Slider::_gui_input(InputEvent& event) {
  if (auto* t = event.as<InputEventScreenTouch>()) {
    accept_event();
    if (t->pressed) {
      // A second finger does not take over a running drag.
      if (!_editable || _dragging) return;
      _dragging = true;
      _finger = t->index;
      // Stored before the press moves the value, so a plain tap that makes it jump reports a
      // change in drag_ended.
      _drag_start_value = get_value();
      drag_started.emit();
      _set_from_position(t->position);
      queue_redraw();
    } else if (_dragging && t->index == _finger) {
      _dragging = false;
      // A cancelled touch skips the last position but keeps the value reached so far; the start
      // value is not restored.
      if (!t->canceled) _set_from_position(t->position);
      queue_redraw();
      drag_ended.emit(get_value() != _drag_start_value);
    }
    return;
  }
  if (auto* d = event.as<InputEventScreenDrag>()) {
    if (!_dragging || d->index != _finger) return;
    accept_event();
    _set_from_position(d->position);
    return;
  }
  if (auto* b = event.as<InputEventMouseButton>()) {
    if (!_scrollable || !_editable || !b->pressed) return;
    // Without a step, a wheel event moves a sixteenth of the range: 6.25 for 0 to 100.
    const double step = get_step() > 0 ? get_step() : (get_max() - get_min()) / 16;
    if (b->button_index == kMouseButtonWheelUp || b->button_index == kMouseButtonWheelRight) {
      set_value(get_value() + step);
      accept_event();
    } else if (b->button_index == kMouseButtonWheelDown ||
               b->button_index == kMouseButtonWheelLeft) {
      set_value(get_value() - step);
      accept_event();
    }
  }
}

void Slider::_draw(Canvas& canvas) {
  const Vector2 size = get_size();
  StyleBox* track = get_theme_stylebox("slider");
  const Vector2 center = get_grabber_center();
  // The track spans the control along its axis, as thick as its style asks, centred across.
  float thick = track ? (_vertical ? track->get_minimum_size().x : track->get_minimum_size().y) : 8;
  thick = std::max(thick, 4.0f);
  Rect2 r = _vertical ? Rect2(std::floor((size.x - thick) * 0.5f), 0, thick, size.y)
                      : Rect2(0, std::floor((size.y - thick) * 0.5f), size.x, thick);
  if (track) canvas.draw_style_box(*track, r);
  const bool hot = _dragging || is_hovered() || has_focus();
  StyleBox* area = get_theme_stylebox(hot && has_theme_stylebox("grabber_area_highlight")
                                          ? "grabber_area_highlight"
                                          : "grabber_area");
  if (area) {
    // The filled part runs from the minimum's end to the grabber's centre, so a vertical one
    // starts at the centre and reaches down to the bottom.
    Rect2 filled = _vertical ? Rect2(r.position.x, center.y, r.size.x, size.y - center.y)
                             : Rect2(0, r.position.y, center.x, r.size.y);
    if ((_vertical ? filled.size.y : filled.size.x) > 0) canvas.draw_style_box(*area, filled);
  }
  std::shared_ptr<Texture> icon;
  // Each missing icon falls through to the next choice; the circle below is drawn only if none is
  // found.
  if (!_editable) icon = get_theme_icon("grabber_disabled");
  if (!icon && hot) icon = get_theme_icon("grabber_highlight");
  if (!icon) icon = get_theme_icon("grabber");
  if (icon) {
    Vector2 is = icon->get_size();
    canvas.draw_texture(icon.get(), (center - is * 0.5f).floor());
    return;
  }
  const float radius = float(get_theme_constant("grabber_radius"));
  if (radius <= 0) return;
  Color c = get_theme_color(_editable ? "grabber_color" : "grabber_disabled_color");
  // A soft shadow, lower and slightly larger than the grabber, drawn first so that the grabber
  // covers its middle.
  canvas.draw_circle(center + Vector2(0, 2), radius + 1, Color(0, 0, 0, 0.25f));
  canvas.draw_circle(center, hot ? radius + 2 : radius, c);
}

}  // namespace engine
