#pragma once
// The Tic-tac-toe board: a grid of nine T3Cells in row-major order with thin separators between
// them. The position and its rules are T3Rules'; the board animates plays and take-backs
// (sending `played` after each), reports presses on free cells and offers the silent play and
// take-back of the bot's search.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/panel.h"
#include "game/g_tic_tac_toe/t3_cell.h"
#include "game/g_tic_tac_toe/t3_rules.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class T3Board : public engine::Control, public PaletteReceiver {
 public:
  using Result = T3Rules::Result;
  static constexpr float SEPARATION = 16;
  static constexpr float SIDE = 3 * T3Cell::SIZE + 2 * SEPARATION;

  T3Board();
  ~T3Board() override;

  // --- components ---
  engine::GridContainer* _grid = nullptr;
  std::vector<engine::ColorRect*> _separators;

  // A free cell was pressed.
  engine::Signal<Cell> cell_selected;
  // An animated play or take-back has finished.
  engine::Signal<> played;

  T3Rules& rules() { return _rules; }
  const T3Rules& rules() const { return _rules; }
  int current_player() const { return _rules.current_player; }

  // Every cell free at once, P1 to move.
  void reset();
  bool can_play() const { return _rules.can_play(); }
  void play(Cell cell);
  void clear(Cell cell);
  // With the "pop" sound and the mark's animation; then `played`.
  engine::Task<> play_async(Cell cell);
  engine::Task<> revert_async(Cell cell);
  std::optional<Result> get_result() const { return _rules.get_result(); }
  T3Cell* get_cell(int row, int col) const;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  T3Rules _rules;
  std::array<T3Cell*, T3Rules::CELL_COUNT> _cells{};
};

}  // namespace app
