#pragma once
// Base of every game's logic node: its record, the lifecycle machine (configuring, starting,
// started, paused, stopping, stopped, reviving, restarting), the order of the page's hooks and
// the game's own steps around each transition, and the default reward.
#include <memory>

#include "engine/core/node.h"
#include "engine/core/state_machine.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "game/game_info.h"

namespace app {

class Game : public engine::Node {
 public:
  enum class State {
    CONFIGURING = 0,
    STARTING = 1,
    STARTED = 2,
    PAUSED = 3,
    STOPPING = 4,
    STOPPED = 5,
    REVIVING = 6,
    RESTARTING = 7,
  };
  static const char* state_name(State s);

  struct StartEvent {};
  struct PauseEvent {};
  struct StopEvent {};
  struct ReviveEvent {};
  struct RestartEvent {};
  struct CompleteEvent {};

  using Machine = engine::StateMachine<State>;
  using Hook = engine::AsyncHook<engine::Dictionary>;

  Game();
  ~Game() override;

  // --- scene data -----------------------------------------------------------------------------
  engine::Ref<GameInfo> game_info;
  bool debug = false;

  // --- page hooks (may be coroutines; they are awaited) ---------------------------------------
  Hook on_starting;
  Hook on_stopping;
  Hook on_reviving;
  Hook on_restarting;

  // --- state ------------------------------------------------------------------------------------
  bool has_revived = false;
  engine::Dictionary record;
  Machine* sm() const { return _sm.get(); }
  State state() const { return _sm ? _sm->state() : State::CONFIGURING; }

  engine::Signal<State, State> state_changed;

  // --- operations: each does nothing when the current state refuses its event ---------------
  engine::Task<> start_async(engine::Dictionary data = {});
  void pause();
  // Ends a pause; from any other state it does nothing.
  void unpause();
  engine::Task<> stop_async(engine::Dictionary data = {});
  engine::Task<> revive_async(engine::Dictionary data = {});
  engine::Task<> restart_async(engine::Dictionary data = {});
  void _save_record();

  void _ready() override;
  void _exit_tree() override;

 protected:
  // --- steps a game overrides -----------------------------------------------------------------
  virtual engine::Dictionary _get_default_record() { return {}; }
  // Always both "coin" and "tcg".
  virtual engine::Dictionary _get_reward(const engine::Dictionary& data);
  virtual engine::Task<> _do_start_async(engine::Dictionary data) { co_return; }
  virtual engine::Task<> _do_stop_async(engine::Dictionary data) { co_return; }
  virtual engine::Task<> _do_revive_async(engine::Dictionary data) { co_return; }
  virtual engine::Task<> _do_restart_async(engine::Dictionary data) { co_return; }

 private:
  void _load_record();
  void _build_machine();
  void _report_state();

  std::unique_ptr<Machine> _sm;
  State _last_reported = State::CONFIGURING;
};

}  // namespace app
