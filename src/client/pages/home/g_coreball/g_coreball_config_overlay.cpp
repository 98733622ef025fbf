/*
 * Builds the start data from the difficulty slider, which is put back on easy in `_ready`.
 */
#include "client/pages/home/g_coreball/g_coreball_config_overlay.h"

namespace app {

GCoreballConfigOverlay::GCoreballConfigOverlay(std::string name)
    : SoloConfigOverlay(std::move(name)) {
  title = ":G_COREBALL_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
}

void GCoreballConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _difficulty_slider->set_difficulty(Difficulty::EASY);
}

engine::Dictionary GCoreballConfigOverlay::_build_start_data() {
  const engine::Ref<Difficulty> d = _difficulty_slider->get_difficulty();
  // A slider without a difficulty gives 0, so the key is present in either case.
  return {{"difficulty", int64_t(d ? d->value : 0)}};
}

}  // namespace app
