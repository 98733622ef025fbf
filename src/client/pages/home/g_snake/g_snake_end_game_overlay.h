#pragma once
// The Snake end panel: the base's reward, the score and the best as it stood before this game
// (the page already shows a new best), restart, and the one revive of a game.
#include <string>

#include "client/components/score_end_game_overlay.h"

namespace app {

class GSnakeEndGameOverlay : public ScoreEndGameOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/g_snake/g_snake_end_game_overlay";

  explicit GSnakeEndGameOverlay(std::string name = "GSnakeEndGameOverlay")
      : ScoreEndGameOverlay(std::move(name)) {
    // Laid out, so the base offers it once per game.
    _revive_button->set_visible(true);
  }
};

}  // namespace app
