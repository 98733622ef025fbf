#pragma once
// Klondike's end panel: the frame's score and best.
#include "client/pages/home/solitaire/solitaire_end_game_overlay.h"

namespace app {

class KSEndGameOverlay : public SolitaireEndGameOverlay {
 public:
  KSEndGameOverlay() : SolitaireEndGameOverlay("KSEndGameOverlay") {}
};

}  // namespace app
