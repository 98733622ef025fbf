#pragma once
// The Spider game node: the frame's solitaire game with Spider's time and reward tables; the
// board's deals and undos reach the page as `board_updated`.
#include "game/card/solitaire_game.h"

namespace app {

class GSpiderSolitaire : public SolitaireGame {
 public:
  GSpiderSolitaire();
};

}  // namespace app
