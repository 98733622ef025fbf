/*
 * Holds a piece's cells, head first, and works out whether its direction is legal and where its
 * cells lie after a number of steps.
 */
#include "game/g_arrow/arrow_piece_data.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace app {

ArrowPieceData::ArrowPieceData(std::vector<Cell> p, Cell d, bool a)
    : path(std::move(p)), direction(d), active(a) {
  if (path.empty()) engine::log_error("Arrow pieces must contain at least one cell");
}

bool ArrowPieceData::is_unit_step(Cell d) {
  return std::abs(d.x) + std::abs(d.y) == 1;
}

bool ArrowPieceData::is_direction_legal() const {
  if (!is_unit_step(direction)) return false;
  // For path (2,2), (2,3) the direction (0,1) is refused, as it runs into the second cell; a
  // single cell may take any unit step.
  return path.size() < 2 || path[1] - path[0] != direction;
}

std::vector<ArrowPieceData::Cell> ArrowPieceData::get_positions_after_steps(int steps) const {
  std::vector<Cell> out(path.size());
  const Cell head = get_head();
  for (size_t i = 0; i < path.size(); ++i) {
    const int behind = int(i);
    out[i] = behind < steps ? head + direction * (steps - behind) : path[size_t(behind - steps)];
  }
  return out;
}

}  // namespace app
