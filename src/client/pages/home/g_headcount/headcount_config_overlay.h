#pragma once
// The Headcount start panel: the difficulty (how many arrive first, how often by the chimney
// and how many aliens).
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"

namespace app {

class HeadcountConfigOverlay : public SoloConfigOverlay {
 public:
  explicit HeadcountConfigOverlay(std::string name = "HeadcountConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;

 protected:
  engine::Dictionary _build_start_data() override;
};

}  // namespace app
