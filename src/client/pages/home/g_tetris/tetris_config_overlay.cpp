/*
 * Builds the panel's controls in the constructor and wires their signals in _ready, after the base
 * class has done its own setup. The endless toggle shows or hides the speed row, and the slider
 * feeds the number beside it. Two paths lead out of the panel: the base class's start data, filled
 * from toggle and slider, and the Load button, which emits start_requested itself with the held
 * snapshot.
 */
#include "client/pages/home/g_tetris/tetris_config_overlay.h"

#include <cmath>
#include <string>

#include "client/components/difficulty_slider.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

TetrisConfigOverlay::TetrisConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_TETRIS_TITLE";
  _endless_toggle = _options->add_new_child<Toggle>("EndlessToggle");
  _endless_toggle->set_toggle_mode(true);
  _endless_toggle->use_switch_pictures();
  _endless_toggle->set_text(":G_TETRIS_ENDLESS");
  _endless_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _endless_toggle->set_custom_minimum_size({0, 56});
  _endless_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
  _icons.push_back(_endless_toggle);

  _speed_container = _options->add_new_child<engine::VBoxContainer>("SpeedContainer");
  _speed_container->set_separation(8);
  auto* row = _speed_container->add_new_child<engine::HBoxContainer>("SpeedRow");
  row->set_separation(12);
  auto* caption = row->add_new_child<engine::Label>("SpeedCaption", ":G_TETRIS_SPEED");
  caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  caption->set_h_size_flags(engine::kSizeExpandFill);
  _labels.push_back(caption);
  _speed_label = row->add_new_child<engine::Label>("SpeedLabel");
  _speed_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _labels.push_back(_speed_label);
  _speed_slider = _speed_container->add_new_child<GrabberSlider>("SpeedSlider");
  _speed_slider->set_custom_minimum_size({0, 56});
  _speed_slider->add_knob(DifficultySlider::KNOB_SIZE);
  _speed_slider->set_min(MIN_SPEED);
  _speed_slider->set_max(MAX_SPEED);
  _speed_slider->set_step(1);
  _speed_slider->set_value(START_SPEED);
  // Written by hand because value_changed is connected only in _ready, so the value set above
  // reaches no label.
  _show_speed(START_SPEED);
  _speed_container->hide();

  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":G_TETRIS_LOAD");
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _load_button->set_disabled(true);

  _settings = _options->add_new_child<TetrisSettings>();
}

// A null snapshot clears the held one and greys Load out again.
void TetrisConfigOverlay::set_snapshot(engine::Ref<TetrisSnapshot> snapshot) {
  _snapshot = std::move(snapshot);
  if (_load_button) _load_button->set_disabled(!_snapshot);
}

// Rounds before converting, so 2.0 reads "2" and not "2.000000".
void TetrisConfigOverlay::_show_speed(double speed) {
  _speed_label->set_text(std::to_string(std::lround(speed)));
}

void TetrisConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _endless_toggle->toggled.connect(this, [this](bool on) { _speed_container->set_visible(on); });
  // Brings the row in line with a toggle that was switched before its signal was connected.
  _speed_container->set_visible(_endless_toggle->is_pressed());
  _speed_slider->value_changed.connect(this, [this](double v) { _show_speed(v); });
  _load_button->set_disabled(!_snapshot);
  _load_button->pressed.connect(this, [this] {
    // Guards the emit itself, so a start request from here never carries a null snapshot.
    if (!_snapshot) return;
    start_requested.emit(engine::Dictionary{{"snapshot", engine::Variant(_snapshot)}});
  });
}

// The speed goes out in normal mode too: an untouched panel gives NORMAL with speed 2. Hiding the
// row leaves the slider's value alone, so switching endless off and on keeps the chosen speed.
engine::Dictionary TetrisConfigOverlay::_build_start_data() {
  const bool endless = _endless_toggle && _endless_toggle->is_pressed();
  return {{"mode", engine::Variant(endless ? Mode::ENDLESS : Mode::NORMAL)},
          {"speed", _speed_slider ? _speed_slider->get_value() : START_SPEED}};
}

void TetrisConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  SoloConfigOverlay::apply_palette(palette);
  if (!palette) return;
  _endless_toggle->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app
