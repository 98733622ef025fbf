#pragma once
// The Headcount end panel: the score and the best as it stood before this game, with a revive
// (once per game) that empties the house and goes on with the next wave's crowd.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class HeadcountEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit HeadcountEndGameOverlay(std::string name = "HeadcountEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {
    _revive_button->set_visible(true);
  }
};

}  // namespace app
