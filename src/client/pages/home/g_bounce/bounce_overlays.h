#pragma once
// The Bounce configuration panel: one of three difficulties (moderate first).
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"

namespace app {

class BounceConfigOverlay : public SoloConfigOverlay {
 public:
  explicit BounceConfigOverlay(std::string name = "BounceConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;

 protected:
  engine::Dictionary _build_start_data() override;
};

}  // namespace app
