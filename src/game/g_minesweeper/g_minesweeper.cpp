/*
 * Ties the start, stop, revive and restart steps of a timed game to one board. A start builds the
 * board first and only then lets the clock run. The board's won and lost signals, or a challenge
 * limit that runs out, lead to stop_async with a result dictionary, and _get_reward prices a win
 * by the board's rows and mines. The colour ramp made here is shared with the board, which is held
 * weakly, so every use of it checks that it still exists.
 */
#include "game/g_minesweeper/g_minesweeper.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/g_minesweeper/ms_rules.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GMinesweeper::GMinesweeper() {
  set_name("GMinesweeper");
  const Palette defaults;
  gradient = engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 0.5f, 1.0f},
      std::vector<engine::Color>{defaults.color_4, defaults.color_2, defaults.color_1});
}

GMinesweeper::~GMinesweeper() {
  cancel_tasks();
}

void GMinesweeper::_ready() {
  Game::_ready();
  set_process(false);
  MsBoard* b = board.get();
  if (!b) {
    engine::log_error("GMinesweeper is not set up.");
    return;
  }
  b->gradient = gradient;
  b->flagged.connect(this, [this] { flagged.emit(); });
  b->won.connect(this, [this] { _end(true); });
  b->lost.connect(this, [this] { _end(false); });
}

int GMinesweeper::remaining_flag_count() const {
  MsBoard* b = board.get();
  return b ? b->remaining_flag_count() : 0;
}

void GMinesweeper::set_board_position(float y) {
  if (MsBoard* b = board.get()) b->set_position({b->get_position().x, y});
}

Dictionary GMinesweeper::_get_reward(const Dictionary& data) {
  MsBoard* b = board.get();
  // A loss or a missing board pays nothing. The pulls follow from the coins, not from the board.
  if (!data.get("success", false).as_bool(false) || !b) return Dictionary{{"coin", 0}, {"tcg", 0}};
  const double coins = ms_tables::reward_coins(b->row_count(), b->mine_count());
  return Dictionary{{"coin", coins}, {"tcg", ms_tables::reward_pulls(coins)}};
}

Dictionary GMinesweeper::_result(bool success, bool by_time) const {
  Dictionary d{{"success", success}, {"mode", engine::Variant(mode)}, {"time", time}};
  // A timeout carries no "best" key, so a reader of the result must allow for its absence.
  if (!by_time) d["best"] = get_best();
  return d;
}

void GMinesweeper::_end(bool success) {
  // Drops a board signal that arrives while no game is running.
  if (state() != State::STARTED) return;
  stop_async(_result(success, false)).detach();
}

void GMinesweeper::_process(double delta) {
  if (state() != State::STARTED) return;
  time += delta;
  if (mode == Mode::CHALLENGE && time_remaining() < 0) {
    // The board is finished before the stop begins, so an opening still being animated cannot
    // report a win or a loss on top of the timeout.
    if (MsBoard* b = board.get()) b->end_game();
    stop_async(_result(false, true)).detach();
  }
}

Task<> GMinesweeper::_do_start_async(Dictionary data) {
  set_process(false);
  _begin(data);
  MsBoard* b = board.get();
  int rows = 0, mines = 0;
  if (mode == Mode::CHALLENGE) {
    rows = int(data.get("row_count", min_row_count).as_int(min_row_count));
    mines = int(data.get("mine_count", 0).as_int(0));
    // The overlay holds mines to three tenths of the cells; a caller that does not is cut back.
    rows = std::max(rows, 1);
    // The limit depends on the rows, so those are settled first. It rounds to the nearest mine: 13
    // rows have 169 cells, 0.3 of that is 50.7, so up to 51 pass.
    mines = std::clamp(mines, 0, ms_tables::max_mines(rows, MAX_MINE_RATIO));
  } else {
    const ms_tables::Size size =
        ms_tables::normal_size(difficulty->value, max_row_count, min_row_count,
                               {easy_mine_ratio, moderate_mine_ratio, hard_mine_ratio});
    rows = size.rows;
    mines = size.mines;
  }
  if (b) co_await b->initialize_async(rows, mines);
  set_process(true);
}

Task<> GMinesweeper::_do_stop_async(Dictionary data) {
  set_process(false);
  if (MsBoard* b = board.get()) b->end_game();
  _finish(data.get("success", false).as_bool(false));
  co_return;
}

Task<> GMinesweeper::_do_revive_async(Dictionary) {
  // The time already spent stays, only the limit grows: a game lost at 60 of 60 seconds goes on
  // with 30 left of 90.
  time_limit *= 1.5;
  if (MsBoard* b = board.get()) co_await b->revive_async();
  set_process(true);
}

Task<> GMinesweeper::_do_restart_async(Dictionary) {
  set_process(false);
  time = 0;
  co_return;
}

void GMinesweeper::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette || !gradient || gradient->get_point_count() < 3) return;
  // The stops are recoloured in place because the board and its tiles use this same gradient
  // object. The board refreshes last, once the new colours are in.
  gradient->set_color(0, palette->color_4);
  gradient->set_color(1, palette->color_2);
  gradient->set_color(2, palette->color_1);
  if (MsBoard* b = board.get()) b->apply_palette(palette);
}

}  // namespace app
