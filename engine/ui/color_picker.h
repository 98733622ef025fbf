#pragma once
// A colour editor: two mode buttons (RGB, HSV), three plain sliders of the mode with a number
// field each (R, G, B 0-255; H 0-359, S and V 0-100) and a hex row ("#" and a field taking
// RRGGBB or #RRGGBB). `color_changed` follows every change by the user, never set_color().
//
// The colour is the truth; the HSV values the user last set are kept beside it, so switching
// modes never rewrites the colour and a hue survives a grey or black colour (where the colour
// alone has none): a value typed in HSV reads the same after a trip through RGB.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/box_container.h"

namespace engine {

class Button;
class ButtonGroup;
class HSlider;
class Label;
class LineEdit;

class ColorPicker : public VBoxContainer {
 public:
  enum class Mode { kRgb, kHsv };
  static constexpr int CHANNELS = 3;

  explicit ColorPicker(std::string name = "ColorPicker");

  Color get_color() const { return _color; }
  // Opaque; sends nothing.
  void set_color(const Color& color);
  Mode get_mode() const { return _mode; }
  void set_mode(Mode mode);

  // The upper bound of each slider in a mode (the lower is 0).
  static std::array<int, CHANNELS> maxima(Mode mode);
  // "RRGGBB" or "#RRGGBB" (hex digits of either case); nothing else.
  static std::optional<Color> parse_hex(std::string_view text);

  Button* get_rgb_button() const { return _rgb_button; }
  Button* get_hsv_button() const { return _hsv_button; }
  const std::array<HSlider*, CHANNELS>& get_sliders() const { return _sliders; }
  const std::array<LineEdit*, CHANNELS>& get_value_fields() const { return _fields; }
  const std::array<Label*, CHANNELS>& get_channel_labels() const { return _labels; }
  LineEdit* get_hex_edit() const { return _hex_edit; }
  HBoxContainer* get_hex_row() const { return _hex_row; }

  Signal<const Color&> color_changed;

 private:
  void _slider_changed(int channel, double value);
  void _field_submitted(int channel);
  void _hex_submitted();
  // The HSV values of the colour, keeping the hue (and saturation) where the colour has none.
  void _take_hsv_from_color();
  // Sliders, fields and hex text from the colour and the kept HSV.
  void _show();
  void _user_changed();

  Color _color{1, 1, 1, 1};
  // Hue 0-360, saturation and value 0-100, unrounded.
  std::array<double, CHANNELS> _hsv{0, 0, 100};
  Mode _mode = Mode::kRgb;
  bool _showing = false;
  std::shared_ptr<ButtonGroup> _mode_group;
  Button* _rgb_button = nullptr;
  Button* _hsv_button = nullptr;
  std::array<HSlider*, CHANNELS> _sliders{};
  std::array<LineEdit*, CHANNELS> _fields{};
  std::array<Label*, CHANNELS> _labels{};
  HBoxContainer* _hex_row = nullptr;
  LineEdit* _hex_edit = nullptr;
};

}  // namespace engine
