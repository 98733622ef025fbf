#pragma once
// The 2048 end panel: the base's reward and restart (2048 has no revive), then the game's score
// and the best as it stood before this game, so a new best shows on the page once the next game
// starts.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class G2048EndGameOverlay : public ScoreEndGameOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/g_2048/g_2048_end_game_overlay";

  explicit G2048EndGameOverlay(std::string name = "G2048EndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {}
};

}  // namespace app
