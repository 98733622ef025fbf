#pragma once
// Pong's end panel: the reward and restart of the frame (no revive), ":VICTORY" with the ribbon
// or ":DEFEAT" (the game plays the sound), a disc in the colour of the seat with more points
// and both scores. Laid out and painted as the Dots and Boxes end panel.
#include <string>

#include "client/pages/home/g_dots_and_boxes/dnb_end_game_overlay.h"

namespace app {

class PongEndGameOverlay : public DnbEndGameOverlay {
 public:
  explicit PongEndGameOverlay(std::string name = "PongEndGameOverlay")
      : DnbEndGameOverlay(std::move(name)) {}

  void render(const engine::Dictionary& data) override;
};

}  // namespace app
