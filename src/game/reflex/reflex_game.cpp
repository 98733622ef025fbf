/*
 * Runs the score, countdown and best-score bookkeeping that the timed reflex games share. A game's
 * start calls _begin; after that each _succeed scores, shortens the wait and restarts the timer,
 * until _fail or a timeout in the STARTED state starts a stop. _do_stop_async then compares the
 * final score with the best and saves a higher one.
 */
#include "game/reflex/reflex_game.h"

#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

ReflexGame::ReflexGame(std::string name, double init_wait) : init_wait_time(init_wait) {
  set_name(std::move(name));
  wait_time = init_wait_time;
  _timer = add_new_child<engine::Timer>();
  _timer->set_name("Timer");
  _timer->one_shot = true;
  _timer->wait_time = init_wait_time;
  _timer->timeout.connect(this, [this] {
    if (state() == State::STARTED) _fail();
  });
}

ReflexGame::~ReflexGame() {
  // Called here because this class's members still exist; by the time a base destructor runs they
  // are gone.
  cancel_tasks();
}

Dictionary ReflexGame::_get_default_record() {
  return Dictionary{{Mode::NORMAL->name, 0}, {Mode::ENDLESS->name, 0}};
}

Dictionary ReflexGame::_get_reward(const Dictionary& data) {
  const ReflexRules::Reward r = _reward(data.get("score", 0).as_int(0));
  return Dictionary{{"coin", r.coin}, {"tcg", r.tcg}};
}

// Reports the best from before the run, since highscore may already have been raised by a stop
// that a revive followed.
Dictionary ReflexGame::stop_data() const {
  return Dictionary{{"score", score}, {"highscore", _start_highscore}};
}

void ReflexGame::_begin(const Dictionary& data) {
  ++_run_serial;
  engine::Ref<Mode> m = data.get("mode").as_object<Mode>();
  // A missing mode, or one other than ENDLESS, is played as NORMAL. The mode is settled before the
  // record is read because its name is the record's key.
  _mode = m == Mode::ENDLESS ? Mode::ENDLESS : Mode::NORMAL;
  _timer->stop();
  _set_score(0);
  _start_highscore = record.get(_mode->name, 0).as_int(0);
  highscore = _start_highscore;
  highscore_updated.emit(highscore);
  wait_time = init_wait_time;
}

void ReflexGame::_set_score(int64_t s) {
  score = s;
  score_updated.emit(score);
}

void ReflexGame::_shrink() {
  wait_time = ReflexRules::next_wait_time(wait_time, is_endless(), time_reduction, min_wait_time);
}

void ReflexGame::_restart_countdown() {
  _timer->wait_time = wait_time;
  _timer->start(wait_time);
}

void ReflexGame::_succeed(int64_t points) {
  _set_score(score + points);
  _shrink();
  _restart_countdown();
}

void ReflexGame::_fail() {
  stop_async(stop_data()).detach();
}

Task<> ReflexGame::_do_stop_async(Dictionary data) {
  _timer->stop();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t s = data.get("score", 0).as_int(0);
  // With a best of 10, stopping at 15 saves 15; if the game is revived and stops at 20, it saves
  // again. An equal score writes nothing.
  if (s > highscore) {
    highscore = s;
    record[_mode->name] = s;
    _save_record();
    highscore_updated.emit(highscore);
  }
  co_return;
}

Task<> ReflexGame::_do_restart_async(Dictionary) {
  ++_run_serial;
  _timer->stop();
  co_return;
}

}  // namespace app
