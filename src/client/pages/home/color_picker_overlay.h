#pragma once
// The palette tab's colour editor: an accept panel holding a swatch of the colour and a colour
// picker (RGB and HSV sliders, their numbers and a hex field). Every change in the picker goes
// to `on_color_changed` (the tab hands it to the palette service, which recolours the app in the
// same call). Each slider carries a grabber of the overlay's own, tinted with the icon colour.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/render/style_box.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "global/gui/overlay.h"

namespace app {

// A round grabber drawn in white, for tinting.
class ColorPickerGrabber : public engine::Control {
 public:
  static constexpr float SIZE = 44;
  explicit ColorPickerGrabber(std::string name = "Grabber");
  void _draw(engine::Canvas& canvas) override;
};

class ColorPickerOverlay : public AcceptOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/color_picker_overlay";
  static constexpr int MAJOR_SEPARATION = 16;
  static constexpr float CORNER_RADIUS = 8;
  static constexpr float MIN_HEIGHT = 64;

  explicit ColorPickerOverlay(std::string name = "ColorPickerOverlay");

  // Set by the owner before the overlay is ready.
  std::function<void(const engine::Color&)> on_color_changed;

  engine::Color get_color() const { return _picker->get_color(); }
  // Sets the picker and the swatch (nothing is sent); the grabbers move one frame later.
  void set_color(const engine::Color& color);

  // The grabber's left edge on a slider: value / (max - min) x width - grabber width / 2.
  static float grabber_x(const engine::Slider& slider, float grabber_width);

  engine::ColorPicker* _picker = nullptr;
  engine::Panel* _swatch = nullptr;
  std::vector<ColorPickerGrabber*> _grabbers;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 private:
  void _place_grabbers();
  void _style_sliders();
  engine::Task<> _place_grabbers_next_frame_async();
  engine::Ref<engine::StyleBoxFlat> _swatch_style;
  engine::Ref<engine::StyleBoxFlat> _track_style, _area_style;
  engine::Task<> _placing;
};

}  // namespace app
