#pragma once
// The Gomoku configuration panel: the shared seat and difficulty choice of the turn games.
#include <string>

#include "client/components/turn_config_overlay.h"

namespace app {

class GomokuConfigOverlay : public TurnConfigOverlay {
 public:
  explicit GomokuConfigOverlay(std::string name = "GomokuConfigOverlay")
      : TurnConfigOverlay(std::move(name)) {
    title = ":G_GOMOKU_TITLE";
  }
};

}  // namespace app
