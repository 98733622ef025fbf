#pragma once
// The Gomoku position without nodes: 13 × 13 cells, the seat to move, the free cells in the
// order the board keeps them (row-major after a reset, a cell given back joins at the end), the
// cells that animated plays filled and the last of them, the outcome of a stone, and the bot's
// evaluation over the 60 scoring lines. The evaluation is kept up to date line by line as
// stones come and go, so reading it costs nothing; `evaluate_full` sums every line again.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/util/ordered_set.h"
#include "game/game_values.h"

namespace app {

class GomokuRules {
 public:
  static constexpr int ROW_COUNT = 13;
  static constexpr int COL_COUNT = 13;
  static constexpr int CELL_COUNT = ROW_COUNT * COL_COUNT;
  static constexpr int WIN_CONDITION = 5;
  // (column step, row step): down a column, along a row, down-right, up-right.
  static constexpr std::array<std::array<int, 2>, 4> DIRECTIONS = {
      {{0, 1}, {1, 0}, {1, 1}, {1, -1}}};
  // The score of a run of five or more, and the search's plus infinity.
  static constexpr int64_t MAX = 4294967295LL;
  // The search's minus infinity (not -MAX).
  static constexpr int64_t MIN = -2147483648LL;
  static constexpr int LINE_COUNT = 60;

  struct Outcome {
    int winner = Player::NONE;  // NONE: a draw
    std::optional<Cell> head;   // the ends of the winning row; none for a draw
    std::optional<Cell> tail;
  };
  using Line = std::vector<int>;  // cell indices in board order

  static constexpr int index(int row, int col) { return row * COL_COUNT + col; }
  static constexpr Cell cell_of(int index) { return {index / COL_COUNT, index % COL_COUNT}; }
  static constexpr bool is_cell_valid(int row, int col) {
    return row >= 0 && row < ROW_COUNT && col >= 0 && col < COL_COUNT;
  }
  // The 13 rows, the 13 columns, then the down-right and the up-right diagonals of 5 cells or
  // more.
  static const std::vector<Line>& lines();
  // The score of one line for `seat`: each run of its stones by length and open ends.
  static int64_t line_score(const Line& line, const std::array<uint8_t, CELL_COUNT>& cells,
                            int seat);
  // The pattern table: a run of `stones` with `open_ends` free neighbours.
  static int64_t pattern_score(int stones, int open_ends);

  GomokuRules();

  // Empty board, P1 to move, every cell free in row-major order, no placed cells or last play.
  void reset();

  int current_player = Player::P1;
  // Cells that animated plays filled since the reset (a stone taken back leaves its cell here).
  engine::OrderedSet<int> placed_cells;
  // The latest animated play since the reset; a take-back leaves it.
  std::optional<int> last_play;

  const engine::OrderedSet<int>& free_cells() const { return _free; }
  int player_at(int cell) const { return _cells[size_t(cell)]; }
  const std::array<uint8_t, CELL_COUNT>& cells() const { return _cells; }
  int stone_count() const { return CELL_COUNT - int(_free.size()); }

  // Silent play of the seat to move: none when the cell is not free; else the outcome (none
  // while the round goes on).
  std::optional<Outcome> play(int cell);
  // Silent take-back: the cell joins the free cells (unless it is there), is cleared, and the
  // turn passes back.
  void revert(int cell);

  // What the board's animated play does, at once: the stone, the last play, the placed cells
  // and the turn; none when the cell is not free.
  std::optional<Outcome> place(int cell);

  // Pieces of the animated play and take-back, which the board spreads over its animation.
  bool take_free(int cell) { return _free.erase(cell); }
  void give_free(int cell) { _free.add(cell); }
  void set_player(int cell, int player);
  void pass_turn();

  // The outcome for the cell just filled: a draw when no cell is free (rows not examined),
  // else the first direction that makes WIN_CONDITION in a row, else none.
  std::optional<Outcome> outcome_for(int cell) const;

  // Sum over the lines of the bot's score minus 0.8 times the other seat's, cut toward zero.
  int64_t evaluate(int bot) const;
  int64_t evaluate_full(int bot) const;

 private:
  void _rescore(int cell);

  std::array<uint8_t, CELL_COUNT> _cells{};
  engine::OrderedSet<int> _free;
  // Per line, the scores of P1 and P2, and their sums.
  std::array<std::array<int64_t, 2>, LINE_COUNT> _line_scores{};
  std::array<int64_t, 2> _sums{};
};

}  // namespace app
