#pragma once
// The Klondike game node: the frame's solitaire game with Klondike's time and reward tables.
#include "game/card/solitaire_game.h"

namespace app {

class GKlondikeSolitaire : public SolitaireGame {
 public:
  GKlondikeSolitaire();
};

}  // namespace app
