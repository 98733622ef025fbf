/*
 * Runs one timed Sudoku game around a board held by weak reference. _do_start_async restores a
 * snapshot or awaits a new puzzle, and only then turns on _process, which advances the clock and
 * saves at intervals. Digits and notes go to the board first and are then snapshotted, while the
 * board's solved signal leads through _on_solved to the stop. _save_snapshot writes only in the
 * STARTED state.
 */
#include "game/g_sudoku/g_sudoku.h"

#include "engine/core/log.h"
#include "global/gui/loading_overlay.h"
#include "global/services/save_game_manager.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Task;

GSudoku::GSudoku() {
  set_name("GSudoku");
  difficulty = Difficulty::MODERATE;
}

GSudoku::~GSudoku() {
  cancel_tasks();
}

void GSudoku::_ready() {
  Game::_ready();
  // The clock stays off until _do_start_async has a puzzle on the board.
  set_process(false);
  SudokuBoard* b = board.get();
  if (!b) {
    engine::log_error("GSudoku is not set up.");
    return;
  }
  b->load_progressed.connect(this, [this](double p) { load_progressed.emit(p); });
  b->solved.connect(this, [this] { _on_solved(); });
  if (engine::BaseButton* undo = _undo_button.get())
    undo->pressed.connect(this, [this] {
      if (SudokuBoard* b = board.get()) b->unfocus();
    });
}

// Compares references, not contents; whatever is neither EASY nor HARD, null included, counts as
// moderate.
int GSudoku::removals_for(const Ref<Difficulty>& difficulty) const {
  if (difficulty == Difficulty::EASY) return easy_removals;
  if (difficulty == Difficulty::HARD) return hard_removals;
  return moderate_removals;
}

Dictionary GSudoku::_get_reward(const Dictionary&) {
  if (difficulty == Difficulty::EASY) return Dictionary{{"coin", 10}, {"tcg", 1}};
  if (difficulty == Difficulty::HARD) return Dictionary{{"coin", 60}, {"tcg", 3}};
  return Dictionary{{"coin", 30}, {"tcg", 2}};
}

// --- edits ---------------------------------------------------------------------------------------

void GSudoku::set_value(int value) {
  if (SudokuBoard* b = board.get()) b->set_value(value);
  _save_snapshot();
}

void GSudoku::toggle_note(int note) {
  if (SudokuBoard* b = board.get()) b->toggle_note(note);
  _save_snapshot();
}

void GSudoku::erase() {
  set_value(0);
}

void GSudoku::hint() {
  if (SudokuBoard* b = board.get()) b->hint();
}

void GSudoku::_on_solved() {
  if (state() != State::STARTED) return;
  // A signal handler cannot await, so the stop is detached and runs on by itself.
  stop_async(Dictionary{{"time", time}, {"best", get_best()}}).detach();
}

// --- clock and saves -----------------------------------------------------------------------------

void GSudoku::_process(double delta) {
  if (state() != State::STARTED) return;
  if (_save_pending) {
    _save_pending = false;
    _save_snapshot();
  }
  time += delta;
  _since_save += delta;
  // Subtracting keeps the overshoot: with an interval of 5, a count of 5.02 goes on from 0.02, so
  // the saves do not drift.
  if (_since_save > auto_save_interval) {
    _since_save -= auto_save_interval;
    _save_snapshot();
  }
}

void GSudoku::_save_snapshot() {
  SaveGameManager* m = SaveGameManager::instance();
  SudokuBoard* b = board.get();
  if (state() != State::STARTED || !m || !game_info || !b) return;
  m->save(*game_info, _serializer, engine::Variant(b->create_snapshot(difficulty, time)));
}

Ref<SudokuSnapshot> GSudoku::load_snapshot() {
  SaveGameManager* m = SaveGameManager::instance();
  if (!m || !game_info) return nullptr;
  // The cast gives null when the loaded object is not a SudokuSnapshot, so callers need only the
  // one null check.
  return std::dynamic_pointer_cast<SudokuSnapshot>(m->load(*game_info, _serializer));
}

void GSudoku::delete_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (m && game_info) m->delete_save(*game_info);
}

// --- lifecycle steps -----------------------------------------------------------------------------

Task<> GSudoku::_do_start_async(Dictionary data) {
  set_process(false);
  _save_pending = false;
  SudokuBoard* b = board.get();
  // Sudoku has no challenge: always the normal mode, moderate unless the data names another.
  if (Ref<SudokuSnapshot> snapshot = data.get("snapshot").as_object<SudokuSnapshot>()) {
    _begin(
        Dictionary{{"difficulty", engine::Variant(Difficulty::from_value(snapshot->difficulty))}});
    // Set after _begin, so the restored time stands whatever _begin does with the clock.
    time = snapshot->time;
    if (b) b->load(*snapshot);
  } else {
    Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
    _begin(Dictionary{{"difficulty", engine::Variant(d ? d : Difficulty::MODERATE)}});
    LoadingOverlay* loading = LoadingOverlay::instance();
    if (loading) loading->show();
    if (b) co_await b->reset_async(removals_for(difficulty));
    // Saving here would depend on the state already being STARTED; the flag leaves it to _process,
    // which checks the state before it uses the flag up.
    _save_pending = true;
    if (loading) loading->hide();
  }
  _since_save = 0;
  set_process(true);
}

Task<> GSudoku::_do_stop_async(Dictionary) {
  // Processing and the pending save are switched off before the file is deleted, or the next frame
  // could write it again.
  set_process(false);
  _save_pending = false;
  delete_saved_game();
  // It stops only when solved.
  _finish(true);
  co_return;
}

Task<> GSudoku::_do_restart_async(Dictionary) {
  set_process(false);
  _save_pending = false;
  delete_saved_game();
  co_return;
}

}  // namespace app
