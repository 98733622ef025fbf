/*
 * Edits the value of a Range through a text field with a minus and a plus button. Buttons and
 * typed text both end in set_value, and the change hooks of the base class write the result back
 * into the field with its prefix and suffix. The three children are placed by hand whenever the
 * size changes.
 */
#include "engine/ui/spin_box.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"

namespace engine {

SpinBox::SpinBox(std::string name) : Range(std::move(name)) {
  set_mouse_filter(kMouseFilterPass);
  _edit = add_child(std::make_unique<LineEdit>("Field"));
  _down = add_child(std::make_unique<Button>("Down", "\u2212"));
  _up = add_child(std::make_unique<Button>("Up", "+"));
  // With snapping off there is no step to move by, so the buttons use 1.
  _down->pressed.connect(this,
                         [this] { set_value(get_value() - (get_step() > 0 ? get_step() : 1)); });
  _up->pressed.connect(this,
                       [this] { set_value(get_value() + (get_step() > 0 ? get_step() : 1)); });
  _edit->text_submitted.connect(this, [this](const std::string&) { _take_text(); });
  _edit->focus_exited.connect(this, [this] { _take_text(); });
  // Nothing has changed yet to run the hooks, so the starting value is written here.
  _show_value();
}

void SpinBox::set_prefix(std::string prefix) {
  _prefix = std::move(prefix);
  _show_value();
}

void SpinBox::set_suffix(std::string suffix) {
  _suffix = std::move(suffix);
  _show_value();
}

void SpinBox::set_editable(bool on) {
  _edit->set_editable(on);
  _down->set_disabled(!on);
  _up->set_disabled(!on);
}

void SpinBox::_show_value() {
  const double v = get_value();
  std::string num;
  if (get_step() >= 1 || get_step() == 0 || std::floor(get_step()) == get_step()) {
    num = std::to_string(std::llround(v));
  } else {
    // As many decimals as the step has.
    int decimals = std::max(0, int(std::ceil(-std::log10(get_step()))));
    // A step of 0.05 gives 1.3, rounded up to 2 decimals, so 1.5 shows as 1.50.
    num = format("%.*f", decimals, v);
  }
  _edit->set_text(_prefix + num + _suffix);
}

void SpinBox::_take_text() {
  std::string t = _edit->get_text();
  // Prefix and suffix are cut off only where present, so with the suffix " kg" both "12 kg" and
  // "12" are read as 12.
  if (!_prefix.empty() && t.rfind(_prefix, 0) == 0) t.erase(0, _prefix.size());
  if (!_suffix.empty() && t.size() >= _suffix.size() &&
      t.compare(t.size() - _suffix.size(), _suffix.size(), _suffix) == 0)
    t.resize(t.size() - _suffix.size());
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text must be a finite number: "12abc" stops early, and "inf" parses but is turned
  // down.
  if (!t.empty() && end && *end == '\0' && std::isfinite(v)) set_value(v);
  // Needed even after set_value, which runs no hook when the value stays the same: at 5, a typed
  // "abc" has to turn back into the number.
  _show_value();
}

void SpinBox::_value_changed(double) {
  _show_value();
}

void SpinBox::_range_changed() {
  _show_value();
}

Vector2 SpinBox::get_minimum_size() const {
  Vector2 e = _edit->get_combined_minimum_size();
  Vector2 d = _down->get_combined_minimum_size();
  Vector2 u = _up->get_combined_minimum_size();
  const float sep = float(get_theme_constant("separation"));
  float side = std::max({d.x, u.x, e.y});
  return {e.x + 2 * (side + sep), std::max({e.y, d.y, u.y})};
}

void SpinBox::_place_children() {
  const Vector2 s = get_size();
  const float sep = float(get_theme_constant("separation"));
  Vector2 d = _down->get_combined_minimum_size();
  Vector2 u = _up->get_combined_minimum_size();
  // Buttons are at least as wide as the control is high. For 200 by 40, separation 4 and button
  // minimums of 30, each is 40 wide: the field gets 112, and the buttons start at 116 and 160.
  float side = std::max({d.x, u.x, s.y});
  float edit_w = std::max(0.0f, s.x - 2 * (side + sep));
  _edit->_set_rect_from_layout({0, 0, edit_w, s.y});
  _down->_set_rect_from_layout({edit_w + sep, 0, side, s.y});
  _up->_set_rect_from_layout({edit_w + 2 * sep + side, 0, side, s.y});
}

void SpinBox::_size_changed_hook() {
  _place_children();
}

}  // namespace engine
