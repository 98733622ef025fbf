#pragma once
// A game with a normal mode timed upward against a best time per difficulty and a challenge
// mode timed against a limit (Minesweeper, Quick 100; Sudoku plays only the normal mode): the
// mode, the clock, the best and its record, and the end's best-keeping, sound, ribbon and
// vibration.
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "game/best_time.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class TimedGame : public Game {
 public:
  engine::Ref<Mode> mode = Mode::NORMAL;
  engine::Ref<Difficulty> difficulty = Difficulty::EASY;
  double time = 0;
  double time_limit = 0;
  double time_remaining() const { return time_limit - time; }
  double get_best() const { return _best; }
  void set_best(double best);

  engine::Signal<double> best_updated;

 protected:
  engine::Dictionary _get_default_record() override;
  // The clock at 0 and the mode of the start data. Challenge: the limit from "time_limit" and
  // no best. Normal: the difficulty and the record's best for it.
  void _begin(const engine::Dictionary& data);
  // A won normal game faster than the best keeps its time; then the end's sound (won or lost),
  // the ribbon on a win, and a vibration.
  void _finish(bool won);

 private:
  double _best = best_time::NONE;
};

}  // namespace app
