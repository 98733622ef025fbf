#pragma once
// The Fall Down end panel: the score and the best of the mode as it stood before this game,
// both whole, with the revive once a game.
#include <string>

#include "client/pages/home/reflex/reflex_overlays.h"

namespace app {

class FdEndGameOverlay : public ReflexEndGameOverlay {
 public:
  explicit FdEndGameOverlay(std::string name = "FdEndGameOverlay")
      : ReflexEndGameOverlay(std::move(name)) {}
};

}  // namespace app
