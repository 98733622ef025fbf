#pragma once
// One game of Headcount: waves of people walking into the stage's house (and some out of it),
// the answer on the keypad, the score, the best per difficulty, the revive and the reward.
// Every wave belongs to one run (a serial number taken at each start, revive and restart): a
// wave that wakes up after its run is over ends without touching the game.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/util/random.h"
#include "engine/util/tween.h"
#include "game/g_headcount/headcount_character.h"
#include "game/g_headcount/headcount_stage.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class GHeadcount : public Game {
 public:
  enum class SubState { SPAWNING, WAITING_RESPONSE };
  static constexpr engine::Vector2 NORMAL_SPAWN_OFFSET = headcount::NORMAL_SPAWN_OFFSET;
  static constexpr engine::Vector2 CHIMNEY_SPAWN_OFFSET = headcount::CHIMNEY_SPAWN_OFFSET;

  GHeadcount();
  ~GHeadcount() override;

  // --- exported ---
  double _spawn_interval = 0.5;
  double _character_speed = 200;
  double _coin_threshold = 10;
  engine::Weak<HeadcountStage> stage;

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;
  engine::Signal<> spawn_completed;

  // Where the draws come from (the game's stream); unset, a fixed one.
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  int64_t get_score() const { return _score; }
  void set_score(int64_t score);
  int64_t get_highscore() const { return _highscore; }
  void set_highscore(int64_t highscore);
  SubState sub_state() const { return _sub_state; }
  const engine::Ref<Difficulty>& difficulty() const { return _difficulty; }
  int spawn_count() const { return _spawn_count; }
  // The ordinary people in the house, the answer the wave expects.
  int normal_inside() const;
  int everyone_inside() const;

  // The player's answer; ignored unless the wave awaits it.
  void check_response(int count);

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  engine::Task<> _wave_async(uint64_t run);
  // Waits `seconds` of unpaused time; then whether the wave may go on.
  engine::Task<bool> _wait_async(uint64_t run, double seconds);
  // Waits out a pause; then whether the wave may go on.
  engine::Task<bool> _go_on_async(uint64_t run);
  bool _alive(uint64_t run) const { return run == _run && state() == State::STARTED; }
  engine::Ref<engine::Tween> _walk(HeadcountCharacter* person, engine::Vector2 to);
  void _clear_people();
  void _stop_latest_walk();
  void _start_wave();

  engine::Random _own_random{1};
  engine::Random* _random = &_own_random;
  engine::Ref<Difficulty> _difficulty = Difficulty::EASY;
  engine::Ref<engine::Tween> _latest_walk;
  SubState _sub_state = SubState::SPAWNING;
  int64_t _score = 0;
  int64_t _highscore = 0;
  int _spawn_count = 3;
  uint64_t _run = 0;
};

}  // namespace app
