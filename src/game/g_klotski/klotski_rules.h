#pragma once
// The rules of the sliding-number puzzle on an N by N grid (N from 3 to 9): the shuffle, a slide
// of the run between a pressed cell and the gap, and the check of a saved grid. A cell holds the
// index of its tile (its home cell, row-major) or GAP. Nothing here draws or waits; the board node
// animates what these functions decide.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/random.h"

namespace app {

class KlotskiRules {
 public:
  static constexpr int MIN_SIZE = 3;
  static constexpr int MAX_SIZE = 9;
  static constexpr int GAP = -1;

  using Random = engine::Random;
  using Rows = std::vector<std::vector<int>>;

  // One tile that a slide moved, from one cell to its neighbour towards the old gap.
  struct Step {
    int from = 0;
    int to = 0;
  };

  struct Grid {
    int size = 0;
    // size * size cells, row-major: a tile index or GAP.
    std::vector<int> cells;
    int gap = 0;
    // Tiles not on their home cell; the puzzle is solved exactly when this is 0.
    int unsolved = 0;

    int row_of(int cell) const { return cell / size; }
    int col_of(int cell) const { return cell % size; }
    int cell(int row, int col) const { return row * size + col; }
    bool solved() const { return unsolved == 0; }
    Rows rows() const;
  };

  // Every tile home, the gap on the last cell.
  static Grid solved_grid(int size);
  // Exactly size^4 gap moves from the solved grid, each in one of the four directions picked
  // uniformly and picked again while it leaves the board.
  static Grid shuffled_grid(int size, Random& random);
  // Moves the gap one cell that way (0 left, 1 right, 2 up, 3 down) when it stays on the board.
  static bool move_gap(Grid& grid, int direction);
  // Slides the run between `cell` and the gap one cell towards the gap, the tile next to the gap
  // first; empty when the cell is the gap or in neither its row nor its column.
  static std::vector<Step> slide(Grid& grid, int cell);
  // A grid from saved rows; false (and `why`) unless 3 to 9 rows of as many integers hold exactly
  // one GAP and each index 0 .. N*N-2 once.
  static bool from_rows(const Rows& rows, Grid& grid, std::string* why = nullptr);

 private:
  static void _swap_gap(Grid& grid, int cell);
};

}  // namespace app
