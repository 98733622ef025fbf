#pragma once
// Spider's end panel: the frame's score and best.
#include "client/pages/home/solitaire/solitaire_end_game_overlay.h"

namespace app {

class SSEndGameOverlay : public SolitaireEndGameOverlay {
 public:
  SSEndGameOverlay() : SolitaireEndGameOverlay("SSEndGameOverlay") {}
};

}  // namespace app
