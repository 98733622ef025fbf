#pragma once
// FreeCell's end panel: the frame's score and best.
#include "client/pages/home/solitaire/solitaire_end_game_overlay.h"

namespace app {

class FCSEndGameOverlay : public SolitaireEndGameOverlay {
 public:
  FCSEndGameOverlay() : SolitaireEndGameOverlay("FCSEndGameOverlay") {}
};

}  // namespace app
