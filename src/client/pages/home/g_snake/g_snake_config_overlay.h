#pragma once
// The Snake start panel: the difficulty slider and the controls panel (swipes or buttons).
#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"
#include "client/pages/home/g_snake/snake_settings.h"

namespace app {

class GSnakeConfigOverlay : public SoloConfigOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/g_snake/g_snake_config_overlay";

  explicit GSnakeConfigOverlay(std::string name = "GSnakeConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;
  SnakeSettings* _snake_settings = nullptr;

 protected:
  // {"difficulty": the slider's}.
  engine::Dictionary _build_start_data() override;
};

}  // namespace app
