#pragma once
// Pong's configuration panel: the person's seat and the bot's difficulty, or two people.
#include <string>

#include "client/components/turn_config_overlay.h"

namespace app {

class PongConfigOverlay : public TurnConfigOverlay {
 public:
  explicit PongConfigOverlay(std::string name = "PongConfigOverlay")
      : TurnConfigOverlay(std::move(name)) {}
};

}  // namespace app
