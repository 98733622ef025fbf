#pragma once
// The Ludo bot: it scores each piece of its seat off END by the cell it would land on and moves
// the first of the best (LudoRules::bot_score). It keeps no state of its own.
#include "game/g_ludo/ludo_board.h"

namespace app {

class LudoBot {
 public:
  explicit LudoBot(const LudoBoard* board = nullptr) : board(board) {}
  const LudoBoard* board;

  LudoPiece* decide_move(int player, int dice_value) const {
    return board ? board->piece_at(board->rules().decide_move(player, dice_value)) : nullptr;
  }
};

}  // namespace app
