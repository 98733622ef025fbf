#pragma once
// One Arrow piece: a chain of side-by-side cells whose first cell carries the arrowhead. The
// piece slides out head first, the body following the chain it lay on (a snake's motion).
#include <vector>

#include "engine/core/math.h"

namespace app {

class ArrowPieceData {
 public:
  // x the column, y the row.
  using Cell = engine::Vector2i;

  // An empty path is logged; such a piece has no head and never leaves.
  ArrowPieceData(std::vector<Cell> path, Cell direction, bool active = true);

  std::vector<Cell> path;
  Cell direction;
  bool active = true;

  // The first cell of the path ((0, 0) for an empty path).
  Cell get_head() const { return path.empty() ? Cell() : path.front(); }
  // One of the four unit steps, and not the step from the head into the second cell.
  bool is_direction_legal() const;
  // Where each path cell is after the piece moved `steps` cells forward.
  std::vector<Cell> get_positions_after_steps(int steps) const;

  static bool is_unit_step(Cell d);
};

}  // namespace app
