#pragma once
// The FreeCell game node: the frame's solitaire game with FreeCell's time and reward tables.
#include "game/card/solitaire_game.h"

namespace app {

class GFreeCellSolitaire : public SolitaireGame {
 public:
  GFreeCellSolitaire();
};

}  // namespace app
