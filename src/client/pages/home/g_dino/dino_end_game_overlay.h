#pragma once
// The Dino end panel: the score and the best as it stood before this run, both whole, with
// the revive once a game.
#include <string>

#include "client/pages/home/reflex/reflex_overlays.h"

namespace app {

class DinoEndGameOverlay : public ReflexEndGameOverlay {
 public:
  explicit DinoEndGameOverlay(std::string name = "DinoEndGameOverlay")
      : ReflexEndGameOverlay(std::move(name)) {}
};

}  // namespace app
