#pragma once
// Pong's configuration panel: the person's seat and the bot's difficulty, or two people. The
// seats are named by their side of the screen: in Pong no one moves first.
#include <string>

#include "client/components/turn_config_overlay.h"

namespace app {

class PongConfigOverlay : public TurnConfigOverlay {
 public:
  explicit PongConfigOverlay(std::string name = "PongConfigOverlay")
      : TurnConfigOverlay(std::move(name)) {
    _p1_toggle->set_text(":PONG_LEFT_SEAT");
    _p2_toggle->set_text(":PONG_RIGHT_SEAT");
  }
};

}  // namespace app
