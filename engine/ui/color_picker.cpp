/*
 * Builds the rows of widgets and keeps them in step with _color and _hsv. Slider and hex edits
 * that change the colour end in _user_changed(), which refreshes the widgets through _show() and
 * then emits color_changed; a number field gets there by moving its slider. set_color() and
 * set_mode() end in _show() and emit nothing. _show() writes to the very sliders the picker
 * listens to, so _showing is raised meanwhile and _slider_changed() returns at once.
 */
#include "engine/ui/color_picker.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/ui/base_button.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {
constexpr const char* kRgbNames[] = {"R", "G", "B"};
constexpr const char* kHsvNames[] = {"H", "S", "V"};
}  // namespace

ColorPicker::ColorPicker(std::string name) : VBoxContainer(std::move(name)) {
  set_separation(16);
  auto* modes = add_new_child<HBoxContainer>("ModeRow");
  modes->set_separation(16);
  _mode_group = std::make_shared<ButtonGroup>();
  auto mode_button = [&](const char* node, const char* text, Mode mode) {
    auto* b = modes->add_new_child<Button>(node, text);
    b->set_toggle_mode(true);
    b->set_button_group(_mode_group);
    b->set_h_size_flags(kSizeExpandFill);
    // Only the button being switched on acts; the one its group switches off is ignored.
    b->toggled.connect(this, [this, mode](bool on) {
      if (on) set_mode(mode);
    });
    return b;
  };
  _rgb_button = mode_button("RgbButton", "RGB", Mode::kRgb);
  _hsv_button = mode_button("HsvButton", "HSV", Mode::kHsv);
  // Pressed without a signal, because set_mode() would run _show() while the sliders and fields
  // are still null.
  _rgb_button->set_pressed_no_signal(true);

  for (int i = 0; i < CHANNELS; ++i) {
    auto* row = add_new_child<HBoxContainer>("Row" + std::to_string(i));
    row->set_separation(16);
    _labels[size_t(i)] = row->add_new_child<Label>("Label", kRgbNames[i]);
    _labels[size_t(i)]->set_custom_minimum_size({40, 0});
    _labels[size_t(i)]->set_vertical_alignment(VerticalAlignment::kCenter);
    auto* slider = row->add_new_child<HSlider>("Slider");
    slider->set_h_size_flags(kSizeExpandFill);
    slider->set_v_size_flags(kSizeShrinkCenter);
    slider->set_step(1);
    slider->value_changed.connect(this, [this, i](double v) { _slider_changed(i, v); });
    _sliders[size_t(i)] = slider;
    auto* field = row->add_new_child<LineEdit>("Field");
    field->set_custom_minimum_size({110, 0});
    field->set_alignment(HorizontalAlignment::kCenter);
    field->text_submitted.connect(this, [this, i](const std::string&) { _field_submitted(i); });
    // Leaving the field without Enter shows the value again.
    field->focus_exited.connect(this, [this] { _show(); });
    _fields[size_t(i)] = field;
  }

  _hex_row = add_new_child<HBoxContainer>("HexRow");
  _hex_row->set_separation(16);
  auto* hash = _hex_row->add_new_child<Label>("HashLabel", "#");
  hash->set_vertical_alignment(VerticalAlignment::kCenter);
  _hex_edit = _hex_row->add_new_child<LineEdit>("HexEdit");
  _hex_edit->set_placeholder("Hex");
  // Room for "#" and six digits.
  _hex_edit->set_max_length(7);
  _hex_edit->set_h_size_flags(kSizeExpandFill);
  _hex_edit->set_custom_minimum_size({0, 64});
  _hex_edit->text_submitted.connect(this, [this](const std::string&) { _hex_submitted(); });
  _hex_edit->focus_exited.connect(this, [this] { _show(); });
  // Must come last: _show() touches every slider, label, field and the hex edit.
  set_mode(Mode::kRgb);
}

std::array<int, ColorPicker::CHANNELS> ColorPicker::maxima(Mode mode) {
  // Hue stops at 359 because 360 is the same colour as 0.
  if (mode == Mode::kHsv) return {359, 100, 100};
  return {255, 255, 255};
}

std::optional<Color> ColorPicker::parse_hex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  // Short forms are refused: "#FFF" leaves three characters. A second "#" fails the digit test
  // below.
  if (text.size() != 6) return std::nullopt;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return Color::from_html(text);
}

void ColorPicker::set_color(const Color& color) {
  _color = color.with_alpha(1);
  _take_hsv_from_color();
  _show();
}

void ColorPicker::set_mode(Mode mode) {
  _mode = mode;
  (_mode == Mode::kRgb ? _rgb_button : _hsv_button)->set_pressed_no_signal(true);
  _show();
}

void ColorPicker::_take_hsv_from_color() {
  float h = 0, s = 0, v = 0;
  _color.to_hsv(h, s, v);
  // Black has no saturation and greys no hue: keep the last ones there.
  if (v > 0) {
    // to_hsv() gives fractions, so pure green stores a hue of 120. A grey stores saturation 0 and
    // leaves the hue alone, and black changes only the value.
    if (s > 0) _hsv[0] = double(h) * 360.0;
    _hsv[1] = double(s) * 100.0;
  }
  _hsv[2] = double(v) * 100.0;
}

void ColorPicker::_show() {
  _showing = true;
  const auto max = maxima(_mode);
  const std::array<float, CHANNELS> rgb{_color.r, _color.g, _color.b};
  for (int i = 0; i < CHANNELS; ++i) {
    HSlider* slider = _sliders[size_t(i)];
    // The range goes first, since a value such as 200 would not fit a slider still limited to 100
    // from HSV mode.
    slider->set_max(max[size_t(i)]);
    const double value = _mode == Mode::kRgb ? std::round(double(rgb[size_t(i)]) * 255.0)
                                             : std::round(_hsv[size_t(i)]);
    // A kept hue of 359.7 rounds to 360 and is shown as 359; _hsv itself stays unrounded.
    slider->set_value_no_signal(std::clamp(value, 0.0, double(max[size_t(i)])));
    _labels[size_t(i)]->set_text(_mode == Mode::kRgb ? kRgbNames[i] : kHsvNames[i]);
    _fields[size_t(i)]->set_text(std::to_string(std::lround(slider->get_value())));
  }
  // to_html() starts with "#", which the label beside the field already shows.
  _hex_edit->set_text(_color.to_html().substr(1));
  _showing = false;
}

void ColorPicker::_slider_changed(int channel, double value) {
  if (_showing) return;
  if (_mode == Mode::kRgb) {
    // Only the moved channel is written, so the other two keep any precision finer than the
    // sliders' whole steps.
    float* c[] = {&_color.r, &_color.g, &_color.b};
    *c[channel] = float(value / 255.0);
    _take_hsv_from_color();
  } else {
    // The slider's value is stored as it is and the colour derived from it. Reading HSV back from
    // the colour would lose the hue once saturation reaches 0.
    _hsv[size_t(channel)] = value;
    _color =
        Color::from_hsv(float(_hsv[0] / 360.0), float(_hsv[1] / 100.0), float(_hsv[2] / 100.0));
  }
  _user_changed();
}

void ColorPicker::_field_submitted(int channel) {
  LineEdit* field = _fields[size_t(channel)];
  // Copied before the focus is released, because focus_exited runs _show(), which overwrites the
  // field.
  const std::string text = field->get_text();
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  field->release_focus();
  // The whole text must be a finite number: "12abc" stops at "a", and "inf" or "nan" fail
  // isfinite(). "12.6" moves the slider to 13.
  if (!text.empty() && end && *end == '\0' && std::isfinite(v))
    _sliders[size_t(channel)]->set_value(std::round(v));  // clamped; sends when it moved
  // Puts the old number back when the text was refused or the slider did not move.
  _show();
}

void ColorPicker::_hex_submitted() {
  // Parsed before the focus goes, for the same reason as in _field_submitted().
  const std::optional<Color> color = parse_hex(_hex_edit->get_text());
  _hex_edit->release_focus();
  // Submitting the shown text again is no change, though the colour may be finer than 8 bits.
  if (!color || color->to_html() == _color.to_html()) {
    _show();
    return;
  }
  _color = color->with_alpha(1);
  _take_hsv_from_color();
  _user_changed();
}

void ColorPicker::_user_changed() {
  // Widgets first, so a listener that reads them sees the new colour.
  _show();
  color_changed.emit(_color);
}

}  // namespace engine
