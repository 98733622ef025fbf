/*
 * Runs a game of falling pieces by linking the board, the fall timer and the ghost. Commands go to
 * the board, and its signals come back here to be passed on, to set the fall interval from the
 * score and to begin the stop when the game is lost. A start fixes the mode first, since the
 * record, the interval and the reward depend on it. The ghost is a set of tiles placed anew from
 * the board's drop distance after changes that can alter the landing.
 */
#include "game/g_tetris/g_tetris.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GTetris::GTetris() {
  set_name("GTetris");
}

GTetris::~GTetris() {
  // Tasks such as the detached stop run on this object, so they are cancelled while its members
  // still exist.
  cancel_tasks();
}

void GTetris::_ready() {
  Game::_ready();
  if (!board || !fall_timer) {
    engine::log_error("GTetris is not set up.");
    return;
  }
  board->queue_updated.connect(this, [this] {
    queue_updated.emit();
    refresh_ghost();
  });
  board->undoable_updated.connect(this, [this](bool undoable) {
    // The board also emits this during its reset, before the new piece is in; the state check
    // keeps the ghost out of that. After an undo the ghost must be refreshed, as the piece may now
    // fall further.
    if (state() == State::STARTED) refresh_ghost();
    undoable_updated.emit(undoable);
  });
  board->snapshot_created.connect(
      this, [this](engine::Ref<TetrisSnapshot> s) { snapshot_created.emit(std::move(s)); });
  board->scored.connect(this, [this](int64_t s) {
    // The score is already raised when this arrives, and the board restarts the timer at the end
    // of the lock, so the next piece falls at the new interval.
    fall_timer->wait_time = fall_interval();
    score_updated.emit(s);
  });
  board->lost.connect(this, [this] {
    // The losing piece stays; nothing falls while the game stops.
    fall_timer->stop();
    stop_async(Dictionary{{"score", score()}, {"highscore", highscore()}}).detach();
  });
  if (AppSettingsManager* settings = AppSettingsManager::instance()) {
    _drop_hint = settings->get_setting("g_tetris", "drop_hint");
    if (_drop_hint)
      _drop_hint_connection = _drop_hint->updated.connect(
          this, [this](const engine::Variant& v) { _on_setting(v.as_bool(true)); });
  }
  _show_ghost(false);
}

void GTetris::_exit_tree() {
  // The setting comes from the manager, so it is touched only while the manager still exists.
  if (_drop_hint && _drop_hint_connection && AppSettingsManager::instance())
    _drop_hint->updated.disconnect(_drop_hint_connection);
  _drop_hint = nullptr;
  _drop_hint_connection = 0;
  Game::_exit_tree();
}

void GTetris::set_highscore(int64_t value) {
  _highscore = value;
  highscore_updated.emit(value);
}

double GTetris::fall_interval() const {
  return is_endless() ? endless_wait_time : tuning.normal_interval(score());
}

bool GTetris::ghost_enabled() const {
  return _drop_hint ? _drop_hint->get_value().as_bool(true) : true;
}

void GTetris::_on_setting(bool on) {
  const State s = state();
  // Switching the hint on between games must not reveal a ghost, so the game's state counts as
  // well as the setting.
  _show_ghost(on && (s == State::STARTED || s == State::PAUSED));
  refresh_ghost();
}

void GTetris::_show_ghost(bool show) {
  if (ghost) ghost->set_visible(show);
}

void GTetris::refresh_ghost() {
  if (!ghost || !board) return;
  TetrisPiece* piece = board->current_piece();
  if (!piece) return;
  const int d = board->get_drop_distance();
  const TetrisRules::Cells cells = piece->tile_positions();
  const int n = std::min(ghost->get_child_count(), TetrisRules::TILE_COUNT);
  for (int i = 0; i < n; ++i) {
    auto* tile = dynamic_cast<engine::Node2D*>(ghost->get_child(i));
    if (!tile) continue;
    const TetrisRules::Cell& c = cells[size_t(i)];
    // The landing cell is d rows lower, and y grows downwards while rows grow upwards: a tile in
    // row 12 with a drop of 10 lands in row 2, at y = -2 cells.
    tile->set_position(
        {float(c.col * TetrisRules::CELL_SIZE), float(-(c.row - d) * TetrisRules::CELL_SIZE)});
  }
}

void GTetris::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  if (board) board->apply_palette(palette);
  if (ghost) ghost->set_modulate(palette->icon_color);
}

// --- commands --------------------------------------------------------------------------------

void GTetris::move_piece(engine::Direction direction) {
  if (!board) return;
  board->move_piece(direction);
  refresh_ghost();
}

void GTetris::rotate_piece(engine::Direction direction) {
  if (!board) return;
  board->rotate_piece(direction);
  refresh_ghost();
}

void GTetris::set_piece_position(double x) {
  if (!board) return;
  constexpr double kSize = TetrisRules::CELL_SIZE;
  // Rounds to the nearest cell edge, then limits the result to 0 to 10 cells: 3.4 cells becomes 3,
  // and 12 becomes 10. The board still decides whether the piece fits there.
  board->set_piece_position(std::clamp(kSize * std::round(x / kSize), 0.0, kSize * 10));
  refresh_ghost();
}

// No ghost refresh is needed, as a step down leaves the landing where it was: row 12 with a drop
// of 10 becomes row 11 with a drop of 9, still row 2.
bool GTetris::advance_piece() {
  return board && board->advance_piece();
}

void GTetris::drop_piece() {
  if (board) board->drop_piece();
}

void GTetris::undo() {
  if (board) board->undo();
}

// --- record and reward -----------------------------------------------------------------------

Dictionary GTetris::_get_default_record() {
  return Dictionary{{HIGHSCORE, 0}, {ENDLESS, 0}};
}

Dictionary GTetris::_get_reward(const Dictionary& data) {
  const int64_t s = data.get("score", 0).as_int(0);
  const TetrisReward r = tetris_reward(s, is_endless(), endless_wait_time);
  return Dictionary{{"coin", r.coin}, {"tcg", r.tcg}};
}

// --- lifecycle steps -------------------------------------------------------------------------

Task<> GTetris::_do_start_async(Dictionary data) {
  if (!board || !fall_timer) co_return;
  engine::Ref<TetrisSnapshot> snapshot = data.get("snapshot").as_object<TetrisSnapshot>();
  if (snapshot) {
    // A snapshot's own mode wins over the one in the start data; in both cases anything but
    // ENDLESS plays as NORMAL.
    _mode = Mode::from_value(snapshot->mode) == Mode::ENDLESS ? Mode::ENDLESS : Mode::NORMAL;
  } else {
    engine::Ref<Mode> m = data.get("mode").as_object<Mode>();
    _mode = m == Mode::ENDLESS ? Mode::ENDLESS : Mode::NORMAL;
  }
  board->mode = _mode;
  const double speed = data.get("speed", 0.0).as_float(0.0);
  // The speed is in rows per second: 4 gives a wait of 0.25 s. A missing, zero or negative speed
  // gives 1 s.
  endless_wait_time = data.has("speed") && speed > 0 ? 1.0 / speed : 1.0;
  fall_timer->stop();
  board->reset(snapshot);
  set_highscore(record.get(is_endless() ? ENDLESS : HIGHSCORE, 0).as_int(0));
  // Must follow the reset, because the normal interval depends on the score restored from the
  // snapshot. The start below then replaces the one made by the reset with the earlier wait.
  fall_timer->wait_time = fall_interval();
  fall_timer->start();
  _show_ghost(ghost_enabled());
  refresh_ghost();
  queue_refreshed.emit();
  co_return;
}

Task<> GTetris::_do_stop_async(Dictionary data) {
  if (fall_timer) fall_timer->stop();
  _show_ghost(false);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t s = data.get("score", 0).as_int(0);
  // Compares with the record passed in when the game was lost, and strictly: equalling a record of
  // 500 saves nothing. highscore() keeps its old value here.
  if (s > data.get("highscore", 0).as_int(0)) {
    record[is_endless() ? ENDLESS : HIGHSCORE] = s;
    _save_record();
  }
  co_return;
}

Task<> GTetris::_do_revive_async(Dictionary) {
  // The board frees cells and restarts the timer; the ghost is placed afterwards because the piece
  // may now have further to fall.
  if (board) board->revive();
  _show_ghost(ghost_enabled());
  refresh_ghost();
  co_return;
}

Task<> GTetris::_do_restart_async(Dictionary) {
  if (fall_timer) fall_timer->stop();
  _show_ghost(false);
  co_return;
}

}  // namespace app
