#pragma once
// The Bounce panels: the configuration picks one of three difficulties (moderate first), and
// the end panel shows the score and the best as it stood before this game, with one revive.
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/score_end_game_overlay.h"
#include "client/components/solo_config_overlay.h"

namespace app {

class BounceConfigOverlay : public SoloConfigOverlay {
 public:
  explicit BounceConfigOverlay(std::string name = "BounceConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;

 protected:
  engine::Dictionary _build_start_data() override;
};

class BounceEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit BounceEndGameOverlay(std::string name = "BounceEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {
    _revive_button->set_visible(true);
  }
};

}  // namespace app
