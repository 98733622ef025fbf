#pragma once
// The Gomoku board: 13 × 13 GomokuCells as its only children, in row-major order (child index
// row × 13 + column). The position and its rules are GomokuRules'; the board animates plays and
// take-backs, reports presses on free cells and offers the silent play and take-back that the
// bot's search uses (on the same position, so the bot leaves the board as it found it).
#include <optional>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "game/g_gomoku/gomoku_cell.h"
#include "game/g_gomoku/gomoku_rules.h"

namespace app {

class GomokuBoard : public engine::Control {
 public:
  using Outcome = GomokuRules::Outcome;
  static constexpr int ROW_COUNT = GomokuRules::ROW_COUNT;
  static constexpr int COL_COUNT = GomokuRules::COL_COUNT;
  static constexpr int WIN_CONDITION = GomokuRules::WIN_CONDITION;
  static constexpr float WIDTH = COL_COUNT * GomokuCell::SIZE;
  static constexpr float HEIGHT = ROW_COUNT * GomokuCell::SIZE;

  GomokuBoard();
  ~GomokuBoard() override;

  const int row_count = ROW_COUNT;
  const int col_count = COL_COUNT;

  // A free cell was pressed.
  engine::Signal<Cell> cell_pressed;

  GomokuRules& rules() { return _rules; }
  const GomokuRules& rules() const { return _rules; }
  int current_player() const { return _rules.current_player; }
  std::optional<Cell> last_play() const;

  // Empties the board for a new round: every stone shrinks away, and the round waits 0.4 s
  // (a pausable timer, also with animations off).
  engine::Task<> reset_async();
  // The animated move of the seat to move, with sound and vibration; none when the round goes
  // on or the cell was not free.
  engine::Task<std::optional<Outcome>> play_async(Cell cell);
  // The same without animation, sound, signal, last play or placed cells.
  std::optional<Outcome> play(Cell cell);
  // Takes a stone back at once.
  void revert(Cell cell);
  // Takes a stone back with animation.
  engine::Task<> revert_async(Cell cell);

  bool is_cell_valid(int row, int col) const { return GomokuRules::is_cell_valid(row, col); }
  GomokuCell* get_cell(int row, int col) const;

  void _ready() override;

 private:
  engine::Task<> _wait(double seconds);

  GomokuRules _rules;
  std::array<GomokuCell*, GomokuRules::CELL_COUNT> _cells{};
};

}  // namespace app
