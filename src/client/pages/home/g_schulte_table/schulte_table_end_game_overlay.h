#pragma once
// The Schulte Table end panel: the final score and the best of the size as it stood before
// this game, both as whole numbers; no revive.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class SchulteTableEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit SchulteTableEndGameOverlay(std::string name = "SchulteTableEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {}
};

}  // namespace app
