#pragma once
// One game of Snake: the body (Snake) on its board (SnakeBoard) steps on a one-shot timer whose
// time comes from the difficulty; a turn request moves the snake one cell at once and starts
// the next step afresh. Eating scores a point; a crash ends the game. One revive backs the
// snake up along its trail. The best score is kept per difficulty; nothing else is saved.
//
// Every event (a turn or a step) goes through a one-state dispatcher made at each start, so a
// turn and a timer step never interleave; the dispatcher is dropped at restart.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/state_machine.h"
#include "engine/core/timer.h"
#include "engine/util/directions.h"
#include "game/g_snake/snake.h"
#include "game/g_snake/snake_board.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class GSnake : public Game {
 public:
  static constexpr int ROW_COUNT = SnakeRules::ROW_COUNT;
  static constexpr int COL_COUNT = SnakeRules::COL_COUNT;

  struct TurnEvent {
    engine::Direction direction = engine::Direction::NONE;
  };
  struct StepEvent {};
  enum class DispatchState { DISPATCHING };
  using Dispatcher = engine::StateMachine<DispatchState>;

  GSnake();
  ~GSnake() override;

  // --- exported: step times in seconds ---
  double easy_step_time = 0.3;
  double moderate_step_time = 0.225;
  double hard_step_time = 0.15;

  // --- components (set by the page) ---
  engine::Weak<SnakeBoard> _board;
  engine::Weak<Snake> _snake;
  engine::Timer* _timer = nullptr;

  engine::Ref<Difficulty> difficulty = Difficulty::EASY;
  int64_t get_score() const { return _score; }
  void set_score(int64_t score);
  int64_t get_highscore() const { return _highscore; }
  void set_highscore(int64_t highscore);
  // The step time of the running game's difficulty.
  double step_time() const;
  const Dispatcher* dispatcher() const { return _dispatcher.get(); }

  // A turn request; acted on only while the game is STARTED.
  void rotate(engine::Direction direction);

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;
  // Every sound the game and its snake play, by name.
  engine::Signal<const std::string&> sound_played;

  void _ready() override;

 protected:
  engine::Dictionary _get_default_record() override;
  // "coin": floor(score / 2); "tcg": floor(coins / 50).
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _handle(const Dispatcher::Event& event);
  void _on_outcome(AdvanceOutcome outcome);
  void _feedback(const std::string& sound, int vibration);
  void _start_timer();

  std::unique_ptr<Dispatcher> _dispatcher;
  int64_t _score = 0;
  int64_t _highscore = 0;
};

}  // namespace app
