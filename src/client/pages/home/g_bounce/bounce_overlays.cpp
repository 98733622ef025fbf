/*
 * Adds a difficulty slider, preset to moderate, to the shared configuration panel and passes its
 * value on as the "difficulty" start entry.
 */
#include "client/pages/home/g_bounce/bounce_overlays.h"

namespace app {

BounceConfigOverlay::BounceConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_BOUNCE_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::MODERATE);
}

engine::Dictionary BounceConfigOverlay::_build_start_data() {
  return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

}  // namespace app
