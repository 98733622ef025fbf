#pragma once
// The Klotski end panel: ":VICTORY", the reward and restart (no revive), the score and the best
// recorded before this game, as mm:ss.sss in normal mode and whole slides in challenge mode; "-"
// for no best yet.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class KlotskiEndGameOverlay : public ScoreEndGameOverlay {
 public:
  explicit KlotskiEndGameOverlay(std::string name = "KlotskiEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {}

  void render(const engine::Dictionary& data) override;
};

}  // namespace app
