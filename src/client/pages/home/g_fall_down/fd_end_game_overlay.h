#pragma once
// The Fall Down end panel: the score and the best of the mode as it stood before this game,
// both whole, with the revive once a game.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class FdEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit FdEndGameOverlay(std::string name = "FdEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name), true) {}
};

}  // namespace app
