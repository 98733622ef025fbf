#pragma once
// The Tic-tac-toe position without nodes: 3 × 3 cells, the seat to move, the free cells in the
// board's order (row-major after a reset, a cell given back joins at the end), the result, and
// the bot's full minimax (no pruning), scored for P1: a win of P1 10 plus the depth, of P2
// -10 minus the depth, a draw 0.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/util/ordered_set.h"
#include "game/game_values.h"

namespace app {

class T3Rules {
 public:
  static constexpr int SIZE = 3;
  static constexpr int CELL_COUNT = 9;
  static constexpr int64_t MAX = 4294967295LL;
  static constexpr int64_t MIN = -2147483648LL;
  using Cells = std::array<uint8_t, CELL_COUNT>;

  struct Result {
    int winner = Player::NONE;        // NONE: a draw
    std::vector<Cell> winning_cells;  // in line order; empty for a draw
  };

  static constexpr int index(int row, int col) { return row * SIZE + col; }
  static constexpr Cell cell_of(int index) { return {index / SIZE, index % SIZE}; }
  // Rows top to bottom, columns left to right, the diagonal from the top-left, then from the
  // top-right: the order in which a result is looked for.
  static const std::array<std::array<int, 3>, 8>& lines();
  static std::optional<Result> result_of(const Cells& cells);

  T3Rules() { reset(); }
  // Every cell free (row-major), P1 to move.
  void reset();

  int current_player = Player::P1;
  const engine::OrderedSet<int>& free_cells() const { return _free; }
  const Cells& cells() const { return _cells; }
  int player_at(int cell) const { return _cells[size_t(cell)]; }
  bool can_play() const { return !_free.empty(); }
  std::optional<Result> get_result() const { return result_of(_cells); }

  // Silent play of the seat to move (nothing when the cell is not free) and take-back.
  void play(int cell);
  void clear(int cell);

  // Pieces of the animated play and take-back.
  bool take_free(int cell) { return _free.erase(cell); }
  void give_free(int cell) { _free.add(cell); }
  void set_player(int cell, int player) { _cells[size_t(cell)] = uint8_t(player); }
  void pass_turn();

  // The search's score of `cells` at `depth` with P1 to move or not.
  static int64_t search(Cells& cells, int depth, bool p1_to_move);
  // The bot's best cell (the first of equal scores in free-cell order); -1 when none is free.
  int best_move(int bot) const;

 private:
  Cells _cells{};
  engine::OrderedSet<int> _free;
};

}  // namespace app
