#pragma once
// Makes every new Sudoku: a full solution grid (on the main loop, in a moment), then a puzzle
// blanked from it cell by cell while it keeps exactly one solution (slow: meant for the worker).
// Pure logic, no drawing and no waiting. Rows and columns count from 0; box (i, j) covers rows
// 3i to 3i+2 and columns 3j to 3j+2; 1 to 9 is a digit, 0 an empty cell.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/os/worker_pool.h"
#include "engine/util/random.h"

namespace app {

using SudokuGrid = std::array<std::array<int, 9>, 9>;

class SudokuGenerator {
 public:
  static constexpr int SIZE = 9;
  static constexpr int CELL_COUNT = SIZE * SIZE;
  // Called with the number of cells examined so far, on the thread that runs the generation.
  using Progress = std::function<void(int)>;

  // A full valid grid: the three boxes of the main diagonal shuffled, the rest filled by
  // backtracking in row-major order with the digits tried in ascending order. The diagonal boxes
  // alone decide the grid.
  static SudokuGrid generate_solution(engine::Random& random);
  // Fills every empty cell of a grid whose filled cells are valid together, depth first in
  // row-major order trying digits in ascending order; false (grid unchanged) when no completion
  // exists.
  static bool fill_remaining(SudokuGrid& grid);

  // Blanks up to removal_count cells of the solution, visiting the 81 cells once in a shuffled
  // order and keeping a blank only while the puzzle has exactly one solution. Reports i after the
  // i-th examined cell, except for the cell whose blank reached the count, then removal_count
  // once more at the end. A cancelled token ends the walk (and a running count) early; the grid
  // returned then is unfinished and meant to be dropped.
  static SudokuGrid generate_puzzle(const SudokuGrid& solution, int removal_count,
                                    engine::Random& random, const Progress& progressed = {},
                                    const engine::CancelToken* cancel = nullptr);

  // The solutions of a grid, cut at `limit` (0, 1 or 2 with the default). The search branches on
  // the first empty cell (row-major) with the fewest candidates and allocates nothing. A
  // cancelled token ends it with whatever was counted.
  static int count_solutions(const SudokuGrid& grid, int limit = 2,
                             const engine::CancelToken* cancel = nullptr);

  // No other cell of the row, the column or the box holds the digit.
  static bool is_value_valid(const SudokuGrid& grid, int row, int col, int value);
  // Every row, column and box holds each digit once.
  static bool is_solved_grid(const SudokuGrid& grid);
  static int box_of(int row, int col) { return (row / 3) * 3 + col / 3; }
};

}  // namespace app
