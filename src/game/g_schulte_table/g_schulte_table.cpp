/*
 * Connects a Schulte board to the game's score, clock and record. Starting resets the board to the
 * chosen size and looks up that size's best; the board's signals then feed the score until it
 * reports the grid solved. That computes the final score and passes it in the stop data, from
 * which the stop step decides whether the record changes. The board must be assigned before
 * _ready, since its signals are connected only there.
 */
#include "game/g_schulte_table/g_schulte_table.h"

#include <algorithm>

#include "engine/core/log.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GSchulteTable::GSchulteTable() {
  set_name("GSchulteTable");
}

GSchulteTable::~GSchulteTable() {
  cancel_tasks();
}

void GSchulteTable::_ready() {
  Game::_ready();
  set_process(false);
  SchulteBoard* b = board.get();
  if (!b) {
    engine::log_error("GSchulteTable is not set up.");
    return;
  }
  b->score_updated.connect(this, [this](int score) { set_score(score); });
  b->solved.connect(this, [this] { _on_solved(); });
}

void GSchulteTable::set_score(double score) {
  _score = score;
  score_updated.emit(score);
}

void GSchulteTable::_process(double delta) {
  if (state() != State::STARTED) return;
  elapsed_time += delta;
  time_updated.emit(elapsed_time);
}

void GSchulteTable::_on_solved() {
  if (state() != State::STARTED) return;
  SchulteBoard* b = board.get();
  // The board's own clock decides the final score; the game's clock, which drives time_updated,
  // only stands in when the board is gone.
  const double elapsed = b ? b->elapsed_time : elapsed_time;
  const double final = schulte::final_score(b ? b->score() : 0, _size, elapsed);
  // The highscore passed on is the best from before this game, so a receiver can compare the two.
  stop_async(Dictionary{{"score", final}, {"highscore", highscore}, {"elapsed_time", elapsed}})
      .detach();
}

Dictionary GSchulteTable::_get_default_record() {
  return schulte::default_record();
}

Dictionary GSchulteTable::_get_reward(const Dictionary& data) {
  const schulte::Reward r = schulte::reward(_size, data.get("score", 0).as_float(0), rewards);
  return Dictionary{{"coin", r.coins}, {"tcg", r.pulls}};
}

Task<> GSchulteTable::_do_start_async(Dictionary data) {
  // Clamped while still 64 bits wide, so a huge number ends at MAX_SIZE instead of wrapping when
  // narrowed to int. A missing size gives 5.
  _size =
      int(std::clamp<int64_t>(data.get("size", 5).as_int(5), schulte::MIN_SIZE, schulte::MAX_SIZE));
  elapsed_time = 0;
  if (SchulteBoard* b = board.get()) b->reset(_size);
  set_score(0);
  // Depends on _size being set above, as each grid size has its own best.
  highscore = schulte::best_of(record, _size);
  set_process(true);
  co_return;
}

Task<> GSchulteTable::_do_stop_async(Dictionary data) {
  set_process(false);
  if (SchulteBoard* b = board.get()) b->end_game();
  const double final = data.get("score", 0).as_float(0);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("won");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  // Equalling the best writes nothing. Stop data without a score reads as 0, which cannot replace
  // a best of 0 or more.
  if (final > highscore) {
    schulte::set_best(record, _size, final);
    _save_record();
  }
  co_return;
}

Task<> GSchulteTable::_do_restart_async(Dictionary) {
  set_process(false);
  // Ends the board's round here as well, because a restart does not pass through the stop step's
  // sound, vibration and record check.
  if (SchulteBoard* b = board.get()) b->end_game();
  co_return;
}

}  // namespace app
