/*
 * Offers two ways to start: the slider's difficulty goes out as the start data, while the Load
 * button emits start_requested with the saved snapshot instead. The snapshot may be set before or
 * after _ready, as both refresh the button's disabled state.
 */
#include "client/pages/home/g_zuziver_erarev/sf_config_overlay.h"

namespace app {

SfConfigOverlay::SfConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_ZUZIVER_ERAREV_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::MODERATE);
  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":G_ZUZIVER_ERAREV_LOAD");
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->set_disabled(true);
}

void SfConfigOverlay::set_snapshot(engine::Ref<SfSnapshot> snapshot) {
  _snapshot = std::move(snapshot);
  if (_load_button) _load_button->set_disabled(!_snapshot);
}

void SfConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _load_button->set_disabled(!_snapshot);
  // The press reads _snapshot when it happens, so a snapshot replaced after _ready is the one
  // sent.
  _load_button->pressed.connect(this, [this] {
    if (_snapshot)
      start_requested.emit(engine::Dictionary{{"snapshot", engine::Variant(_snapshot)}});
  });
}

engine::Dictionary SfConfigOverlay::_build_start_data() {
  return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

}  // namespace app
