/*
 * Maps a three-step slider to a Difficulty and keeps the name on the knob in line with the value.
 * Both user moves and set_difficulty end in the same label.
 */
#include "client/components/difficulty_slider.h"

#include <cmath>

namespace app {

DifficultySlider::DifficultySlider(std::string name) : GrabberSlider(std::move(name)) {
  set_min(0);
  set_max(2);
  set_step(1);
  set_value(Difficulty::MODERATE->value);
  // Room for the name above the knob.
  set_custom_minimum_size({0, 112});
  GrabberKnob* knob = add_knob(KNOB_SIZE);
  label = knob->add_child(std::make_unique<engine::Label>("Label"));
  // Centred above the knob, whatever the text's width.
  label->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenterTop);
  // The top and bottom offsets are equal, so the label starts with no height 4 units above the
  // knob and grows upwards and to both sides with its text.
  label->set_h_grow_direction(engine::GrowDirection::kBoth);
  label->set_v_grow_direction(engine::GrowDirection::kBegin);
  label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  label->add_theme_font_size_override("font_size", 24);
  label->set_offset(engine::kSideTop, -4);
  label->set_offset(engine::kSideBottom, -4);
}

engine::Ref<Difficulty> DifficultySlider::get_difficulty() const {
  return Difficulty::from_value(std::llround(get_value()));
}

void DifficultySlider::set_difficulty(const engine::Ref<Difficulty>& difficulty) {
  if (!difficulty) return;
  // Set directly, so the name is right even if the value does not change.
  if (label) label->set_text(difficulty->name);
  set_value(difficulty->value);
}

void DifficultySlider::_ready() {
  GrabberSlider::_ready();
  // The constructor sets the value before the label exists, so the first name is written here.
  _update_label();
}

void DifficultySlider::_value_changed(double value) {
  GrabberSlider::_value_changed(value);
  _update_label();
}

void DifficultySlider::_update_label() {
  if (label) label->set_text(get_difficulty()->name);
}

}  // namespace app
