/*
 * Edits a colour with a picker under a swatch and passes each change on through a callback. The
 * picker's color_changed signal drives the callback first and the swatch second, while value and
 * size changes of the sliders move the grabbers laid over them. The sliders share two style boxes,
 * so recolouring those in place reaches each track.
 */
#include "client/pages/home/color_picker_overlay.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr float kTrackHeight = 28;
constexpr int kFontSize = 28;
}  // namespace

ColorPickerGrabber::ColorPickerGrabber(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  set_size({SIZE, SIZE});
}

// With a size of 44, r is 22. The white disc has radius 20 and the shadow radius 22, moved down by
// 2, so the two meet at the top and 4 of the shadow shows at the bottom.
void ColorPickerGrabber::_draw(engine::Canvas& canvas) {
  const engine::Vector2 s = get_size();
  const engine::Vector2 c = s * 0.5f;
  const float r = std::min(s.x, s.y) * 0.5f;
  canvas.draw_circle(c + engine::Vector2(0, 2), r, engine::Color(0, 0, 0, 0.3f));
  canvas.draw_circle(c, r - 2, engine::colors::kWhite);
}

ColorPickerOverlay::ColorPickerOverlay(std::string name) : AcceptOverlay(std::move(name)) {
  _content->set_separation(MAJOR_SEPARATION);
  _swatch_style = gui_style::rounded(engine::colors::kWhite, CORNER_RADIUS, 0);
  _swatch = _content->add_new_child<engine::Panel>("Swatch");
  _swatch->set_custom_minimum_size({0, MIN_HEIGHT});
  _swatch->set_h_size_flags(engine::kSizeExpandFill);
  _swatch->add_theme_stylebox_override("panel", _swatch_style);
  _picker = _content->add_new_child<engine::ColorPicker>();
  _picker->set_separation(MAJOR_SEPARATION);
  for (engine::Button* b : {_picker->get_rgb_button(), _picker->get_hsv_button()}) {
    b->set_custom_minimum_size({0, MIN_HEIGHT});
    b->add_theme_font_size_override("font_size", kFontSize);
  }
  // A default Palette supplies the track colours until apply_palette sets the real ones.
  _track_style = gui_style::rounded(Palette().color_4, kTrackHeight / 2, 0);
  // Margins of 14 above and 14 below add up to the track's height of 28.
  _track_style->set_content_margin(engine::kSideTop, kTrackHeight / 2);
  _track_style->set_content_margin(engine::kSideBottom, kTrackHeight / 2);
  _area_style = gui_style::rounded(Palette().color_3, kTrackHeight / 2, 0);
  for (int i = 0; i < engine::ColorPicker::CHANNELS; ++i) {
    engine::HSlider* slider = _picker->get_sliders()[size_t(i)];
    slider->set_custom_minimum_size({0, ColorPickerGrabber::SIZE});
    auto* grabber = slider->add_new_child<ColorPickerGrabber>();
    // Kept in the order of the sliders, since _place_grabbers pairs the two lists by index.
    _grabbers.push_back(grabber);
    _picker->get_value_fields()[size_t(i)]->add_theme_font_size_override("font_size", kFontSize);
    _picker->get_channel_labels()[size_t(i)]->add_theme_font_size_override("font_size", kFontSize);
  }
  _picker->get_hex_edit()->add_theme_font_size_override("font_size", kFontSize);
  _picker->get_hex_edit()->set_custom_minimum_size({0, MIN_HEIGHT});
  _style_sliders();
  free_on_exit = false;
  hide();
}

void ColorPickerOverlay::_style_sliders() {
  // Plain tracks that fill the slider's height, and no grabber of the slider's own: ours sit
  // where the value's share of the width says.
  for (engine::HSlider* slider : _picker->get_sliders()) {
    slider->add_theme_constant_override("grabber_radius", 0);
    slider->add_theme_stylebox_override("slider", _track_style);
    slider->add_theme_stylebox_override("grabber_area", _area_style);
    slider->add_theme_stylebox_override("grabber_area_highlight", _area_style);
  }
}

void ColorPickerOverlay::_ready() {
  AcceptOverlay::_ready();
  // The callback is tested once, here. One assigned later is not connected, and one that was
  // connected must not be emptied, since calling an empty std::function throws.
  if (on_color_changed)
    _picker->color_changed.connect(this, [this](const engine::Color& c) { on_color_changed(c); });
  _picker->color_changed.connect(this, [this](const engine::Color& c) {
    _swatch_style->set_bg_color(c);
    _swatch->queue_redraw();
  });
  for (engine::HSlider* slider : _picker->get_sliders()) {
    slider->value_changed.connect(this, [this](double) { _place_grabbers(); });
    // The position depends on the slider's width, so a new layout has to move the grabbers even
    // when the value stays the same.
    slider->resized.connect(this, [this] { _place_grabbers(); });
  }
  // No signal has reported the picker's starting colour, so the swatch takes it directly.
  _swatch_style->set_bg_color(_picker->get_color());
  _place_grabbers();
}

void ColorPickerOverlay::set_color(const engine::Color& color) {
  _picker->set_color(color);
  _swatch_style->set_bg_color(_picker->get_color());
  _swatch->queue_redraw();
  // The task is held in a member so that the overlay owns the wait; another call puts a new task
  // in its place.
  _placing = _place_grabbers_next_frame_async();
}

engine::Task<> ColorPickerOverlay::_place_grabbers_next_frame_async() {
  engine::SceneTree* tree = get_tree();
  // Without a tree there is no frame to wait for, and the grabbers are placed at once from the
  // sizes the sliders have now.
  if (tree) co_await tree->process_frame;
  _place_grabbers();
}

// On a slider from 0 to 255 that is 510 wide, value 51 is a share of 0.2, or 102, and a grabber 44
// wide starts at 80. Value 0 gives -22, so half the grabber hangs over the end. An empty range
// counts as share 0, which avoids dividing by zero.
float ColorPickerOverlay::grabber_x(const engine::Slider& slider, float grabber_width) {
  const double span = slider.get_max() - slider.get_min();
  const double share = span > 0 ? slider.get_value() / span : 0;
  return float(share * double(slider.get_size().x)) - grabber_width / 2;
}

void ColorPickerOverlay::_place_grabbers() {
  const auto& sliders = _picker->get_sliders();
  for (size_t i = 0; i < _grabbers.size() && i < sliders.size(); ++i) {
    ColorPickerGrabber* g = _grabbers[i];
    const engine::Vector2 size = g->get_size();
    g->set_position({grabber_x(*sliders[i], size.x), (sliders[i]->get_size().y - size.y) / 2});
  }
}

void ColorPickerOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  AcceptOverlay::apply_palette(palette);
  if (!palette) return;
  for (ColorPickerGrabber* g : _grabbers) g->set_self_modulate(palette->icon_color);
  _track_style->set_bg_color(palette->color_4);
  _area_style->set_bg_color(palette->color_3);
  // The style boxes were changed in place, so the sliders are told to redraw with the new colours.
  for (engine::HSlider* slider : _picker->get_sliders()) slider->queue_redraw();
}

}  // namespace app
