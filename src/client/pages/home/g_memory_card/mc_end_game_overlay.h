#pragma once
// The Memory Card end panel: the final score and the best as it stood before this game. No
// revive: a finished grid has nothing left to play.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class MCEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit MCEndGameOverlay(std::string name = "MCEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {}
};

}  // namespace app
