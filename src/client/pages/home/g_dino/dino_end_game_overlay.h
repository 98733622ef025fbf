#pragma once
// The Dino end panel: the score and the best as it stood before this run, both whole, with
// the revive once a game.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class DinoEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit DinoEndGameOverlay(std::string name = "DinoEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name), true) {}
};

}  // namespace app
