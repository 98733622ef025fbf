#pragma once
// The frame of the timed reflex games (Horse, Spin Around, Step Up): every success scores and
// restarts a one-shot countdown, shorter by `time_reduction` in normal mode down to
// `min_wait_time`; a wrong action or the countdown running out stops the game. The best score is
// kept per mode ({"normal": 0, "endless": 0}). After a revive the countdown stays idle until the
// next success. Each game adds its own action and its own start, revive and restart steps.
#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/timer.h"
#include "engine/util/random.h"
#include "game/game.h"
#include "game/mode.h"
#include "game/reflex/reflex_rules.h"

namespace app {

class ReflexGame : public Game {
 public:
  ReflexGame(std::string name, double init_wait_time);
  ~ReflexGame() override;

  // --- exported ---
  double init_wait_time;
  double time_reduction = ReflexRules::TIME_REDUCTION;
  double min_wait_time = ReflexRules::MIN_WAIT_TIME;

  // --- components ---
  engine::Timer* _timer = nullptr;

  int64_t score = 0;
  // The best of the running game's mode.
  int64_t highscore = 0;
  // The countdown's current length.
  double wait_time = 0;
  // The countdown's remaining seconds; 0 while it is not running.
  double time_left() const { return _timer ? _timer->get_time_left() : 0; }
  bool is_counting_down() const { return _timer && !_timer->is_stopped(); }
  const engine::Ref<Mode>& mode() const { return _mode; }
  bool is_endless() const { return _mode == Mode::ENDLESS; }
  // Counts the games begun and the restarts, so work a game left running can tell it is stale.
  uint64_t run_serial() const { return _run_serial; }

  // The random source of the game's draws (the app's seeded stream when there is one).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }
  engine::Random& random() { return *_random; }

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;

  // {"score": score, "highscore": the mode's best from before this game}.
  engine::Dictionary stop_data() const;

 protected:
  engine::Dictionary _get_default_record() override;
  // {"coin", "tcg"} by the game's formula.
  engine::Dictionary _get_reward(const engine::Dictionary& data) final;
  virtual ReflexRules::Reward _reward(int64_t score) const = 0;
  // The frame's stop: the countdown stops, "lost" and a medium vibration, a higher score raises
  // the mode's best and saves the record.
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

  // The frame's start: the mode from data["mode"], score 0, the mode's best, the wait time at
  // its starting length. Every game's start calls it first.
  void _begin(const engine::Dictionary& data);
  void _set_score(int64_t s);
  // Normal mode only: the countdown gets shorter, down to its floor.
  void _shrink();
  // The countdown runs afresh with the current wait time.
  void _restart_countdown();
  // Points added, then _shrink and _restart_countdown.
  void _succeed(int64_t points);
  // A wrong action: the game stops with its stop data.
  void _fail();

 private:
  engine::Ref<Mode> _mode = Mode::NORMAL;
  int64_t _start_highscore = 0;
  uint64_t _run_serial = 0;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
};

}  // namespace app
