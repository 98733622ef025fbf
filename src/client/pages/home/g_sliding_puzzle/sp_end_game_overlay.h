#pragma once
// The Sliding Puzzle end panel: the score panel of games that end on a score, with the revive
// button laid out, so the base offers one revive per game.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class SpEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit SpEndGameOverlay(std::string name = "SpEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {
    _revive_button->set_visible(true);
  }
};

}  // namespace app
