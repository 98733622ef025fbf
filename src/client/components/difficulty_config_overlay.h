#pragma once
// The start panel of a one-player game whose only choice is the difficulty: a difficulty slider
// (easy at first), and the start data {"difficulty": the slider's difficulty}.
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"

namespace app {

class DifficultyConfigOverlay : public SoloConfigOverlay {
 public:
  DifficultyConfigOverlay(std::string name, std::string title_key)
      : SoloConfigOverlay(std::move(name)) {
    title = std::move(title_key);
    _difficulty_slider = _options->add_new_child<DifficultySlider>();
    _difficulty_slider->set_difficulty(Difficulty::EASY);
  }

  DifficultySlider* _difficulty_slider = nullptr;

 protected:
  engine::Dictionary _build_start_data() override {
    return {{"difficulty", engine::Variant(_difficulty_slider->get_difficulty())}};
  }
};

}  // namespace app
