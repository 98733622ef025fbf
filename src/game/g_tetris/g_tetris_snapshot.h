#pragma once
// The value form of a Tetris well: the score, the grid bottom row first (a piece type 0 to 6, or
// -1 for an empty cell) and the mode's value (0 normal, 1 endless). The falling piece, the queue
// and the speed are not part of it: a resumed game draws a fresh queue.
#include <cstdint>

#include "engine/core/object.h"
#include "game/g_tetris/g_tetris_rules.h"

namespace app {

class TetrisSnapshot : public engine::RefCounted {
 public:
  TetrisSnapshot() { board = TetrisWell().grid; }
  TetrisSnapshot(int64_t score, const TetrisRules::Grid& board, int mode)
      : score(score), board(board), mode(mode) {}

  bool same_as(const TetrisSnapshot& o) const {
    return score == o.score && board == o.board && mode == o.mode;
  }

  int64_t score = 0;
  TetrisRules::Grid board{};
  int mode = 0;
};

}  // namespace app
