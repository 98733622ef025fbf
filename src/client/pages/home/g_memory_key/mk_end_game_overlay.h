#pragma once
// The Memory Key end panel: the score and the best as it stood before this game, with a revive
// (once per game) that replays the same sequence.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class MKEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit MKEndGameOverlay(std::string name = "MKEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {
    _revive_button->set_visible(true);
  }
};

}  // namespace app
