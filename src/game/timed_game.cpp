/*
 * Sets up a timed run from its start data and settles it at the end. _begin must come before
 * _finish, because it chooses the mode, the difficulty and the best time that _finish compares
 * against.
 */
#include "game/timed_game.h"

#include "global/services/ribbon/ribbon_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

void TimedGame::set_best(double best) {
  _best = best;
  best_updated.emit(best);
}

engine::Dictionary TimedGame::_get_default_record() {
  return best_time::default_record();
}

void TimedGame::_begin(const engine::Dictionary& data) {
  time = 0;
  engine::Ref<Mode> m = data.get("mode").as_object<Mode>();
  mode = m ? m : Mode::NORMAL;
  if (mode == Mode::CHALLENGE) {
    time_limit = data.get("time_limit", 0).as_float(0);
    set_best(best_time::NONE);
  } else {
    // Any mode but CHALLENGE takes this branch. The difficulty is set first because the best is
    // looked up by it.
    engine::Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
    difficulty = d ? d : Difficulty::EASY;
    time_limit = 0;
    set_best(best_time::of(record, difficulty));
  }
}

void TimedGame::_finish(bool won) {
  // The comparison is strict, so equalling the best writes nothing, and a challenge win leaves the
  // record alone.
  if (won && mode == Mode::NORMAL && time < _best) {
    record[difficulty->name] = time;
    _save_record();
    set_best(time);
  }
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(won ? "won" : "lost");
  if (won)
    if (RibbonManager* r = RibbonManager::instance()) r->emit_center();
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
}

}  // namespace app
