/*
 * Offers a difficulty for a fresh deal and a Load button that emits start_requested with the
 * stored snapshot instead.
 */
#include "client/pages/home/g_liquid_sort/liquid_config_overlay.h"

#include <utility>

#include "game/mode.h"

namespace app {

LiquidConfigOverlay::LiquidConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_LIQUID_SORT_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::EASY);
  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":LS_LOAD");
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->set_disabled(true);
}

void LiquidConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  // Brings the button into line with a snapshot that may have been set before this point.
  set_snapshot(_snapshot);
  _load_button->pressed.connect(this, [this] {
    if (_snapshot) start_requested.emit(engine::Dictionary{{"snapshot", _snapshot}});
  });
}

void LiquidConfigOverlay::set_snapshot(engine::Ref<LiquidSnapshot> snapshot) {
  _snapshot = std::move(snapshot);
  // The button follows the snapshot at every change, so the two cannot disagree.
  if (_load_button) _load_button->set_disabled(!_snapshot);
}

engine::Dictionary LiquidConfigOverlay::_build_start_data() {
  return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

}  // namespace app
