/*
 * Takes a game through its states with a state machine and keeps its record loaded and saved. Each
 * async call first offers its event to the machine and returns without effect if the current state
 * refuses it. Otherwise it awaits the hook and the game's own step in a transitional state, then
 * sends CompleteEvent to settle in the next one. _ready builds the machine, so calls made before
 * it do nothing.
 */
#include "game/game.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/record_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

const char* Game::state_name(State s) {
  switch (s) {
    case State::CONFIGURING:
      return "CONFIGURING";
    case State::STARTING:
      return "STARTING";
    case State::STARTED:
      return "STARTED";
    case State::PAUSED:
      return "PAUSED";
    case State::STOPPING:
      return "STOPPING";
    case State::STOPPED:
      return "STOPPED";
    case State::REVIVING:
      return "REVIVING";
    case State::RESTARTING:
      return "RESTARTING";
  }
  return "?";
}

Game::Game() = default;
Game::~Game() = default;

void Game::_ready() {
  // Returning here leaves the machine unbuilt, so start, pause and the other calls are ignored.
  if (!game_info) {
    engine::log_error("Game is not set up.");
    return;
  }
  // The game stops with the tree, whatever its parent's setting.
  set_process_mode(engine::ProcessMode::kPausable);
  _load_record();
  _build_machine();
  // The baseline for _report_state: the first change sent is from CONFIGURING.
  _last_reported = State::CONFIGURING;
}

void Game::_exit_tree() {
  // A page left while paused must not leave the next page paused.
  if (get_tree()) get_tree()->set_paused(false);
}

// An empty stored record is replaced by the defaults and saved. Otherwise stored values win,
// missing keys are filled from the defaults, and keys the defaults lack are kept. The record is
// written back only if a key was added.
void Game::_load_record() {
  Dictionary defaults = _get_default_record();
  Dictionary stored;
  if (auto* rm = RecordManager::instance()) stored = rm->load(*game_info, defaults);
  if (stored.empty()) {
    record = defaults;
    _save_record();
    return;
  }
  bool added = false;
  for (const auto& [key, value] : defaults) {
    if (!stored.has(key)) {
      stored[key] = value;
      added = true;
    }
  }
  record = stored;
  if (added) _save_record();
}

void Game::_save_record() {
  if (!game_info) return;
  if (auto* rm = RecordManager::instance()) rm->save(*game_info, record);
}

void Game::_build_machine() {
  auto report = [this] { _report_state(); };
  // CompleteEvent leads to a place that depends on the state: STARTING, PAUSED and REVIVING go to
  // STARTED, STOPPING to STOPPED, and RESTARTING to CONFIGURING. PAUSED takes no StopEvent, so a
  // paused game has to resume before it can stop.
  _sm = std::make_unique<Machine>(Machine::Builder(State::CONFIGURING)
                                      .on_enter(report)
                                      .on<StartEvent>(State::STARTING)
                                      .state(State::STARTING)
                                      .on_enter(report)
                                      .on<CompleteEvent>(State::STARTED)
                                      .state(State::STARTED)
                                      .on_enter(report)
                                      .on<PauseEvent>(State::PAUSED)
                                      .on<StopEvent>(State::STOPPING)
                                      .state(State::PAUSED)
                                      .on_enter([this] {
                                        // The tree is paused before the report, so listeners to
                                        // state_changed already find it paused.
                                        if (get_tree()) get_tree()->set_paused(true);
                                        _report_state();
                                      })
                                      .on_exit([this] {
                                        // Done on exit so that both ways out, resuming and
                                        // restarting, let the tree run again; the awaited restart
                                        // steps may need its frames.
                                        if (get_tree()) get_tree()->set_paused(false);
                                      })
                                      .on<CompleteEvent>(State::STARTED)
                                      .on<RestartEvent>(State::RESTARTING)
                                      .state(State::STOPPING)
                                      .on_enter(report)
                                      .on<CompleteEvent>(State::STOPPED)
                                      .state(State::STOPPED)
                                      .on_enter(report)
                                      .on<ReviveEvent>(State::REVIVING)
                                      .on<RestartEvent>(State::RESTARTING)
                                      .state(State::REVIVING)
                                      .on_enter(report)
                                      .on<CompleteEvent>(State::STARTED)
                                      .state(State::RESTARTING)
                                      .on_enter(report)
                                      .on<CompleteEvent>(State::CONFIGURING)
                                      .build());
}

void Game::_report_state() {
  State now = _sm->state();
  if (now == _last_reported) return;
  State from = _last_reported;
  // Stored before the signal, so a listener that causes another change gets the right starting
  // state reported.
  _last_reported = now;
  if (debug) engine::log_info("State changed: %s -> %s", state_name(from), state_name(now));
  state_changed.emit(from, now);
}

// The data is taken by value, so it lives in the coroutine across the awaits. The hook runs before
// the game's own start step, and STARTED is reached only after both.
Task<> Game::start_async(Dictionary data) {
  if (!_sm || !_sm->handle(StartEvent{})) co_return;
  co_await on_starting(data);
  co_await _do_start_async(data);
  _sm->handle(CompleteEvent{});
}

void Game::pause() {
  if (_sm) _sm->handle(PauseEvent{});
}

void Game::unpause() {
  // The completion event also ends the transitional states: only a pause may take it here.
  if (_sm && _sm->state() == State::PAUSED) _sm->handle(CompleteEvent{});
}

Task<> Game::stop_async(Dictionary data) {
  if (!_sm || !_sm->handle(StopEvent{})) co_return;
  // Set before the awaits, so both the stop step and the hook can find the reward in the data. Any
  // "reward" the caller passed is overwritten.
  data["reward"] = _get_reward(data);
  // Stopping runs the game's own step before the hook, the reverse of starting and reviving.
  co_await _do_stop_async(data);
  co_await on_stopping(data);
  _sm->handle(CompleteEvent{});
}

Task<> Game::revive_async(Dictionary data) {
  if (!_sm || !_sm->handle(ReviveEvent{})) co_return;
  co_await on_reviving(data);
  co_await _do_revive_async(data);
  // Set before completion, so listeners see it as true when STARTED is reported.
  has_revived = true;
  _sm->handle(CompleteEvent{});
}

Task<> Game::restart_async(Dictionary data) {
  if (!_sm || !_sm->handle(RestartEvent{})) co_return;
  co_await _do_restart_async(data);
  co_await on_restarting(data);
  // Cleared only by a restart, so the flag lasts through a later stop of the same round.
  has_revived = false;
  _sm->handle(CompleteEvent{});
}

// The base game earns nothing, but both keys are present for whoever reads the reward.
Dictionary Game::_get_reward(const Dictionary&) {
  return Dictionary{{"coin", 0}, {"tcg", 0}};
}

}  // namespace app
