/*
 * Adds a difficulty slider, set to easy at first, to the panel's options and passes its current
 * value on as "difficulty" in the start data.
 */
#include "client/pages/home/g_headcount/headcount_config_overlay.h"

namespace app {

HeadcountConfigOverlay::HeadcountConfigOverlay(std::string name)
    : SoloConfigOverlay(std::move(name)) {
  title = ":G_HEADCOUNT_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::EASY);
}

engine::Dictionary HeadcountConfigOverlay::_build_start_data() {
  return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

}  // namespace app
