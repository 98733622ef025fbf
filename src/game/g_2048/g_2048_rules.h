#pragma once
// The rules of 2048 over a 4 by 4 grid of tile indices: slide and merge, whether a move changes
// anything, and where a new tile appears. A tile's index is the exponent of its value (index 1 is
// the tile 2); 0 is an empty cell. Cells go row by row: cell = row * 4 + column. Nothing here
// draws or waits; the board node animates what these functions decide.
#include <array>
#include <cstdint>

#include "engine/util/directions.h"
#include "engine/util/random.h"

namespace app {

class G2048Rules {
 public:
  static constexpr int SIZE = 4;
  static constexpr int CELL_COUNT = SIZE * SIZE;
  // The highest index a saved game may hold (131072); a 4 by 4 board fed with 2s stays below it.
  static constexpr int MAX_INDEX = 17;

  using Indices = std::array<int, CELL_COUNT>;
  // The random source of spawns; seeded by its owner so that games replay exactly.
  using Random = engine::Random;

  // What one move does to every tile.
  struct Move {
    Indices before{};
    Indices after{};
    // The sum of the values the merges made.
    int64_t gain = 0;
    // For each cell that held a tile, the cell that tile ends in; -1 for an empty cell.
    std::array<int8_t, CELL_COUNT> target{};
    // The tile of this cell merges into the tile that lands on its target, and disappears.
    std::array<bool, CELL_COUNT> merges{};
    bool changed = false;
  };

  static constexpr int cell(int row, int col) { return row * SIZE + col; }
  static constexpr int row_of(int cell) { return cell / SIZE; }
  static constexpr int col_of(int cell) { return cell % SIZE; }
  // 2 to the power index; 0 for an empty cell.
  static constexpr int64_t value_of(int index) { return index <= 0 ? 0 : int64_t(1) << index; }

  // Plays a move on the indices. A direction of NONE changes nothing.
  static Move slide(const Indices& indices, engine::Direction direction);
  // Whether a move that way changes the board; NONE asks whether any of right, left, down or up
  // does.
  static bool can_play(const Indices& indices, engine::Direction direction);
  static int free_cell_count(const Indices& indices);
  // A free cell chosen uniformly at random; -1 on a full board (the source is then not used).
  static int choose_spawn_cell(const Indices& indices, Random& random);
};

}  // namespace app
