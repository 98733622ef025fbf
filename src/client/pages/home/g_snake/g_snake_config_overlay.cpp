/*
 * Offers the difficulty, preset to EASY, and the controls switch; only the difficulty enters the
 * start data, as the page reads the controls mode from its setting.
 */
#include "client/pages/home/g_snake/g_snake_config_overlay.h"

namespace app {

GSnakeConfigOverlay::GSnakeConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_SNAKE_TITLE";
  _difficulty_slider = _options->add_new_child<DifficultySlider>();
  _difficulty_slider->set_difficulty(Difficulty::EASY);
  _snake_settings = _options->add_new_child<SnakeSettings>();
  _icons.push_back(_snake_settings->_button_mode_toggle);
}

engine::Dictionary GSnakeConfigOverlay::_build_start_data() {
  return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
}

}  // namespace app
