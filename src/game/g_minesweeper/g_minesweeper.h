#pragma once
// One game of Minesweeper on its board: normal mode (three sizes by difficulty, timed upward,
// best time per difficulty) or challenge mode (rows, mines and a time limit of the player's,
// timed downward). The clock runs from the moment the board stands; a win or a loss ends the
// game on the board's signals, and in challenge mode the limit running out ends it as a loss.
// Nothing is saved: a game left is gone.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/render/gradient.h"
#include "game/best_time.h"
#include "game/g_minesweeper/ms_board.h"
#include "game/timed_game.h"

namespace app {

class GMinesweeper : public TimedGame {
 public:
  static constexpr int MAX_MINE_VALUE = 8;
  static constexpr double MAX_MINE_RATIO = 0.3;
  // The stored best that means "no best yet".
  static constexpr double NO_BEST = best_time::NONE;

  GMinesweeper();
  ~GMinesweeper() override;

  // --- exported ---
  int min_row_count = 13;
  // The page replaces it with what fits the screen.
  int max_row_count = 23;
  double easy_mine_ratio = 0.1;
  double moderate_mine_ratio = 0.15;
  double hard_mine_ratio = 0.2;
  // Stops set from the palette: color_4, color_2, color_1.
  engine::Ref<engine::Gradient> gradient;
  engine::Weak<MsBoard> board;

  static bool is_no_best(double best) { return best_time::is_none(best); }
  int remaining_flag_count() const;

  engine::Signal<> flagged;

  void set_board_position(float y);

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette);

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  engine::Dictionary _result(bool success, bool by_time) const;
  void _end(bool success);
};

}  // namespace app
