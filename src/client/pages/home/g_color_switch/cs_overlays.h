#pragma once
// The Color Switch panels: the configuration's endless switch, and the end panel with the
// score, the best as it stood before this game, and one revive.
#include <string>

#include "client/components/score_end_game_overlay.h"
#include "client/components/solo_config_overlay.h"
#include "global/gui/toggle.h"

namespace app {

class CsConfigOverlay : public SoloConfigOverlay {
 public:
  explicit CsConfigOverlay(std::string name = "CsConfigOverlay");

  Toggle* _endless_toggle = nullptr;

 protected:
  // {"mode": ENDLESS while the switch is on, else NORMAL}.
  engine::Dictionary _build_start_data() override;
};

class CsEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit CsEndGameOverlay(std::string name = "CsEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {
    _revive_button->set_visible(true);
  }
};

}  // namespace app
