/*
 * Builds the option rows of the solitaire setup panel and keeps the Load button in step with the
 * held snapshot. Two kinds of start data come from here: _build_start_data gives a difficulty,
 * while load() emits start_requested itself with a snapshot. Changes to the snapshot go through
 * set_snapshot, so that the button follows.
 */
#include "client/pages/home/solitaire/solitaire_config_overlay.h"

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/skins/skin_manager.h"

namespace app {

SolitaireConfigOverlay::SolitaireConfigOverlay(std::string name)
    : SoloConfigOverlay(std::move(name)) {
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::EASY);
  _skin_section = _options->add_new_child<SkinSection>("CardSkinSection");
  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":LOAD");
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->set_disabled(true);
  // The unlock panel covers the whole screen above this one.
  _skin_unlock_overlay = add_new_child<SkinUnlockOverlay>();
  _skin_section->skin_unlock_overlay = _skin_unlock_overlay;
}

void SolitaireConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  if (SkinManager* skins = SkinManager::instance())
    _skin_section->load_skins(":CARD", "", skins->get_skins_by_type(":CARD"));
  _load_button->pressed.connect(this, [this] { load(); });
  // Repeats the rule of set_snapshot, so the button is right even if a snapshot was handed over
  // before this point.
  _load_button->set_disabled(_snapshot == nullptr);
}

void SolitaireConfigOverlay::set_snapshot(engine::Ref<engine::RefCounted> snapshot) {
  _snapshot = std::move(snapshot);
  _load_button->set_disabled(_snapshot == nullptr);
}

void SolitaireConfigOverlay::load() {
  if (!_snapshot) return;
  engine::Dictionary data{{"snapshot", engine::Variant(_snapshot)}};
  // The data is built first because this call empties the field it reads. Clearing before the emit
  // means a handler already finds Load disabled.
  set_snapshot(nullptr);
  start_requested.emit(std::move(data));
}

engine::Dictionary SolitaireConfigOverlay::_build_start_data() {
  return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

void SolitaireConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  SoloConfigOverlay::apply_palette(palette);
}

}  // namespace app
