/*
 * Adds a challenge switch and two option groups to the solo panel, and shows one group at a time.
 * The constructor builds the controls, _ready connects the switch, and from then on each toggle
 * goes through _show_mode. Derived panels fill the challenge group with the slider and caption
 * helpers.
 */
#include "client/components/challenge_config_overlay.h"

#include "engine/i18n/translation_server.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

ChallengeConfigOverlay::ChallengeConfigOverlay(std::string name, const char* challenge_text)
    : SoloConfigOverlay(std::move(name)) {
  // The children go into _options, which the base constructor must have created by now.
  _challenge_toggle = _options->add_new_child<Toggle>("ChallengeToggle");
  _challenge_toggle->set_toggle_mode(true);
  _challenge_toggle->use_switch_pictures();
  _challenge_toggle->set_text(challenge_text);
  _challenge_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _challenge_toggle->set_custom_minimum_size({0, 56});
  _challenge_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
  _icons.push_back(_challenge_toggle);

  _normal_container = _options->add_new_child<engine::VBoxContainer>("NormalContainer");
  _difficulty_slider = _normal_container->add_new_child<DifficultySlider>();
  // Replaces the moderate difficulty the slider starts with.
  _difficulty_slider->set_difficulty(Difficulty::EASY);

  _challenge_container = _options->add_new_child<engine::VBoxContainer>("ChallengeContainer");
  _challenge_container->set_separation(8);
}

void ChallengeConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  // The lambda calls the virtual _show_mode, so a derived panel's override also runs on each
  // toggle.
  _challenge_toggle->toggled.connect(this, [this](bool on) { _show_mode(on); });
  // Applies the switch's present state, because the signal reports later toggles and one group
  // must be hidden from the start.
  _show_mode(_challenge_toggle->is_pressed());
}

bool ChallengeConfigOverlay::is_challenge() const {
  return _challenge_toggle && _challenge_toggle->is_pressed();
}

void ChallengeConfigOverlay::_show_mode(bool challenge) {
  _challenge_container->set_visible(challenge);
  _normal_container->set_visible(!challenge);
}

GrabberSlider* ChallengeConfigOverlay::_add_slider(engine::Node* parent, const char* name) {
  auto* s = parent->add_new_child<GrabberSlider>(name);
  s->set_custom_minimum_size({0, 56});
  s->add_knob(DifficultySlider::KNOB_SIZE);
  return s;
}

engine::Label* ChallengeConfigOverlay::_add_caption(engine::Node* parent, const char* name) {
  auto* l = parent->add_new_child<engine::Label>(name);
  l->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  // Listed with the panel's other labels, so code that walks _labels reaches the caption too.
  _labels.push_back(l);
  return l;
}

std::string ChallengeConfigOverlay::_line(const char* key, const std::string& value) {
  return engine::tr(key) + ": " + value;
}

engine::Dictionary ChallengeConfigOverlay::_normal_start_data() const {
  return {{"mode", engine::Variant(Mode::NORMAL)},
          {"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

void ChallengeConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  // The base gets the palette before the null check, so it also receives a null one.
  SoloConfigOverlay::apply_palette(palette);
  if (!palette) return;
  _challenge_toggle->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app
