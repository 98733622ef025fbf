#pragma once
// The configuration and end panels every timed reflex game shares: one endless toggle that
// makes the start data {"mode": ENDLESS or NORMAL}, and the score with the mode's best from
// before the game, with one revive.
#include <string>

#include "client/components/score_end_game_overlay.h"
#include "client/components/solo_config_overlay.h"
#include "global/gui/toggle.h"

namespace app {

class ReflexConfigOverlay : public SoloConfigOverlay {
 public:
  ReflexConfigOverlay(std::string name, std::string title_key);

  Toggle* _endless_toggle = nullptr;

 protected:
  engine::Dictionary _build_start_data() override;
};

class ReflexEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit ReflexEndGameOverlay(std::string name) : ScoreEndGameOverlay(std::move(name)) {
    _revive_button->set_visible(true);
  }
};

}  // namespace app
