/*
 * Runs a game of Arrow around its board: it counts time and moves, saves progress and turns a
 * solved puzzle into a score. A start restores the snapshot in its data or generates a puzzle,
 * then unlocks the board and switches processing on. The board's signals drive the rest: a
 * completed move is counted and saved, and a solved puzzle updates the record and stops the game.
 * Stopping and restarting lock the board and delete the save.
 */
#include "game/g_arrow/g_arrow.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/g_arrow/arrow_generator.h"
#include "game/g_arrow/arrow_score.h"
#include "global/services/ribbon/ribbon_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GArrow::GArrow() {
  set_name("GArrow");
}

GArrow::~GArrow() {
  // Done here while this class's members still exist; they are gone by the time the base
  // destructor runs.
  cancel_tasks();
}

void GArrow::_ready() {
  Game::_ready();
  // Frames are not counted until _do_start_async switches processing on.
  set_process(false);
  ArrowBoard* b = board.get();
  if (!b) {
    engine::log_error("GArrow is not set up.");
    return;
  }
  b->solved.connect(this, [this] { _on_solved(); });
  b->move_completed.connect(this, [this] { _on_move(); });
}

int64_t GArrow::highscore() const {
  return record.get(HIGHSCORE, 0).as_int(0);
}

Dictionary GArrow::_get_default_record() {
  return Dictionary{{HIGHSCORE, 0}};
}

Dictionary GArrow::_get_reward(const Dictionary& data) {
  return ArrowScore::get_reward(int(data.get("score", 0).as_int(0)), difficulty);
}

// Counter changes in this class go through here, so listeners also hear the reset at a start.
void GArrow::_set_moves(int64_t value) {
  moves = value;
  moves_updated.emit(moves);
}

void GArrow::_process(double delta) {
  if (state() != State::STARTED) return;
  time += delta;
  _since_save += delta;
  if (_since_save >= auto_save_interval) {
    // Restarts the wait from zero; any time past the interval is dropped.
    _since_save = 0;
    save_game();
  }
}

void GArrow::_on_move() {
  // Counted before saving, so the file includes this move.
  _set_moves(moves + 1);
  save_game();
}

void GArrow::_on_solved() {
  if (state() != State::STARTED) return;
  const int score = ArrowScore::calculate(difficulty, moves, time);
  // The record is updated before the stop data is built, so the highscore passed on already
  // includes this score. An equal score writes nothing.
  if (score > highscore()) {
    record[HIGHSCORE] = score;
    _save_record();
  }
  // The handler cannot wait for the stop, so the task is left to run on its own.
  stop_async(Dictionary{{"score", score}, {"highscore", highscore()}}).detach();
}

void GArrow::show_hint() {
  if (ArrowBoard* b = board.get()) b->highlight_hint();
}

Task<> GArrow::_do_start_async(Dictionary data) {
  set_process(false);
  // Reset before the branch: a new puzzle begins at zero and a restored one overwrites the values.
  // On a restore moves_updated therefore fires twice, with 0 and then with the saved count.
  time = 0;
  _set_moves(0);
  _since_save = 0;
  ArrowBoard* b = board.get();
  // A snapshot takes precedence over a difficulty in the same data.
  if (auto snapshot = data.get("snapshot").as_object<ArrowSnapshot>()) {
    difficulty = snapshot->difficulty ? snapshot->difficulty : Difficulty::MODERATE;
    time = snapshot->time;
    _set_moves(snapshot->moves);
    if (b) b->load_snapshot(*snapshot);
  } else {
    engine::Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
    difficulty = d ? d : Difficulty::MODERATE;
    const ArrowBoard::Cell size = ArrowBoard::dimensions_for(difficulty);
    engine::SceneTree* tree = get_tree();
    const uint64_t seed = ArrowGenerator::clock_seed(tree ? tree->get_time() : 0);
    if (b) b->reset(ArrowGenerator::generate(size.x, size.y, seed, shuffle_random));
    // Once the game stands in the started state, at the end of this frame.
    if (tree) tree->call_deferred([this] { save_game(); }, this);
  }
  // Unlocked only after the pieces are in place.
  if (b) b->unlocked = true;
  set_process(true);
  co_return;
}

Task<> GArrow::_do_stop_async(Dictionary) {
  set_process(false);
  if (ArrowBoard* b = board.get()) b->unlocked = false;
  // The solved puzzle must not come back through load_snapshot().
  delete_saved_game();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::WON);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  if (RibbonManager* r = RibbonManager::instance()) r->emit_center();
  co_return;
}

// Leaves the time, the moves and the puzzle as they are; _do_start_async sets them afresh.
Task<> GArrow::_do_restart_async(Dictionary) {
  set_process(false);
  if (ArrowBoard* b = board.get()) b->unlocked = false;
  delete_saved_game();
  co_return;
}

engine::Ref<ArrowSnapshot> GArrow::load_snapshot() {
  SaveGameManager* m = SaveGameManager::instance();
  if (!m || !game_info) return nullptr;
  // A loaded object of another type gives null, just like a missing save.
  return std::dynamic_pointer_cast<ArrowSnapshot>(m->load(*game_info, _serializer));
}

void GArrow::save_game() {
  SaveGameManager* m = SaveGameManager::instance();
  ArrowBoard* b = board.get();
  // Callers need not check anything first. The state test keeps a call made outside a running
  // game, such as a deferred one, from writing a file.
  if (!m || !game_info || !b || !b->puzzle() || state() != State::STARTED) return;
  m->save(*game_info, _serializer, engine::Variant(b->create_snapshot(difficulty, time, moves)));
}

void GArrow::delete_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (m && game_info) m->delete_save(*game_info);
}

}  // namespace app
