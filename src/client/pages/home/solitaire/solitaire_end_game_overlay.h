#pragma once
// The end panel of the three solitaires: the final score and the best from before the game, as
// whole numbers. A win and a loss differ only by their sound (the title stays); no revive.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class SolitaireEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit SolitaireEndGameOverlay(std::string name = "SolitaireEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {}
};

}  // namespace app
