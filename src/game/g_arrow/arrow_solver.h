#pragma once
// The hint (the first removable piece in list order) and the solvability check: a depth-first
// search over removal orders, longest removable pieces first, under one node bound for the whole
// search. The search works on a flat occupancy array and an active bitset of its own, removing
// and restoring pieces in place, so a node costs one pass over the active pieces and allocates
// nothing.
#include "game/g_arrow/arrow_puzzle.h"

namespace app {

class ArrowSolver {
 public:
  static constexpr int MAX_SEARCH_NODES = 20000;

  struct Result {
    bool solvable = false;
    // Positions counted (the solved one is not).
    int nodes = 0;
  };

  // The first piece in the list that can be removed, or null.
  static ArrowPieceData* find_safe_piece(const ArrowPuzzle& puzzle);
  static bool is_solvable(const ArrowPuzzle& puzzle) { return search(puzzle).solvable; }
  static Result search(const ArrowPuzzle& puzzle);
};

}  // namespace app
