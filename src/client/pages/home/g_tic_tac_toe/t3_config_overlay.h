#pragma once
// The Tic-tac-toe configuration panel: the shared seat and difficulty choice of the turn games.
#include <string>

#include "client/components/turn_config_overlay.h"

namespace app {

class T3ConfigOverlay : public TurnConfigOverlay {
 public:
  explicit T3ConfigOverlay(std::string name = "T3ConfigOverlay");

  void _ready() override;
};

}  // namespace app
