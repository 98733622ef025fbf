/*
 * Runs a game from start to stop. Starting builds the snake, draws a fruit and arms the one-shot
 * timer; from then on timer steps and turn requests reach _handle through the dispatcher, and
 * _on_outcome decides what follows a move. Nothing else re-arms the timer during play, so a
 * successful move has to do it there or the snake stands still. Board and snake are held weakly
 * and must be set before _ready.
 */
#include "game/g_snake/g_snake.h"

#include <algorithm>

#include "engine/core/log.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Direction;
using engine::Task;

namespace {
constexpr int kNoVibration = -1;
}  // namespace

GSnake::GSnake() {
  set_name("GSnake");
  _timer = add_new_child<engine::Timer>(easy_step_time, true);
  _timer->set_name("StepTimer");
}

GSnake::~GSnake() {
  cancel_tasks();
}

void GSnake::_ready() {
  Game::_ready();
  _timer->timeout.connect(this, [this] {
    if (_dispatcher && state() == State::STARTED) _dispatcher->handle(StepEvent{});
  });
  Snake* s = _snake.get();
  if (!s || !_board) {
    engine::log_error("GSnake is not set up.");
    return;
  }
  // Only passed on: the snake has already played this sound itself, and _feedback would play it a
  // second time.
  s->sound_played.connect(this, [this](const std::string& id) { sound_played.emit(id); });
}

void GSnake::set_score(int64_t score) {
  _score = score;
  score_updated.emit(score);
}

void GSnake::set_highscore(int64_t highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

double GSnake::step_time() const {
  if (difficulty == Difficulty::HARD) return hard_step_time;
  if (difficulty == Difficulty::MODERATE) return moderate_step_time;
  return easy_step_time;
}

void GSnake::rotate(Direction direction) {
  if (state() != State::STARTED || !_dispatcher) return;
  _dispatcher->handle(TurnEvent{direction});
}

void GSnake::_feedback(const std::string& sound, int vibration) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
  if (vibration != kNoVibration)
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(vibration);
  sound_played.emit(sound);
}

void GSnake::_start_timer() {
  // A step time of zero or less is raised to 0.001 s.
  _timer->start(std::max(step_time(), 0.001));
}

void GSnake::_handle(const Dispatcher::Event& event) {
  Snake* s = _snake.get();
  if (!s) return;
  if (const TurnEvent* turn = event.get<TurnEvent>()) {
    // Every request sounds, also one the snake refuses.
    _feedback("pop", VibrationStrength::LIGHT);
    _on_outcome(s->rotate(turn->direction));
  } else if (event.is<StepEvent>()) {
    _on_outcome(s->advance());
  }
}

void GSnake::_on_outcome(AdvanceOutcome outcome) {
  switch (outcome) {
    case AdvanceOutcome::SUCCESS:
      _start_timer();
      break;
    case AdvanceOutcome::GROW:
      set_score(_score + 1);
      _feedback("crunch", VibrationStrength::LIGHT);
      if (SnakeBoard* b = _board.get()) {
        b->generate_fruit();
        b->show_fruit();
      }
      _start_timer();
      break;
    case AdvanceOutcome::CRASH:
      _timer->stop();
      // The highscore handed over is still the old best; _do_stop_async raises it later.
      stop_async(Dictionary{{"score", _score}, {"highscore", _highscore}}).detach();
      break;
    case AdvanceOutcome::INVALID:
      // A refused turn leaves the running timer alone, so repeated bad requests cannot put off the
      // next step.
      break;
  }
}

Dictionary GSnake::_get_default_record() {
  return Dictionary{
      {Difficulty::EASY->name, 0}, {Difficulty::MODERATE->name, 0}, {Difficulty::HARD->name, 0}};
}

Dictionary GSnake::_get_reward(const Dictionary& data) {
  // A missing or negative score counts as 0. Both divisions drop the remainder: a score of 205
  // gives 102 coins, and 102 / 50 gives 2 tcg.
  const int64_t score = std::max<int64_t>(0, data.get("score", 0).as_int(0));
  const int64_t coins = score / 2;
  return Dictionary{{"coin", coins}, {"tcg", coins / 50}};
}

Task<> GSnake::_do_start_async(Dictionary data) {
  _timer->stop();
  // With no dispatcher, rotate() and the timer callback do nothing, so no move reaches the snake
  // while its units are being built.
  _dispatcher.reset();
  engine::Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
  difficulty = d ? d : Difficulty::EASY;
  set_score(0);
  set_highscore(record.get(difficulty->name, 0).as_int(0));
  if (Snake* s = _snake.get()) co_await s->reset_async();
  if (SnakeBoard* b = _board.get()) {
    b->generate_fruit();
    b->show_fruit();
  }
  namespace sm = engine::sm;
  _dispatcher = std::make_unique<Dispatcher>(
      Dispatcher::Builder(DispatchState::DISPATCHING)
          .on_any(DispatchState::DISPATCHING,
                  sm::action([this](const Dispatcher::Event& e) { _handle(e); }))
          .build());
  _start_timer();
}

Task<> GSnake::_do_stop_async(Dictionary) {
  _timer->stop();
  if (SnakeBoard* b = _board.get()) b->hide_fruit();
  if (Snake* s = _snake.get()) co_await s->pop_async();
  _feedback("lost", VibrationStrength::MEDIUM);
  // Strictly greater, so equalling the best saves nothing. After a revive the score runs on, and
  // the next stop compares it with the best raised here.
  if (_score > _highscore) {
    set_highscore(_score);
    record[difficulty->name] = _score;
    _save_record();
  }
}

Task<> GSnake::_do_revive_async(Dictionary) {
  if (Snake* s = _snake.get()) co_await s->revive_async();
  if (SnakeBoard* b = _board.get()) {
    // Backing up cleared the rules' fruit, so a new one is needed.
    b->generate_fruit();
    b->show_fruit();
  }
  _start_timer();
}

Task<> GSnake::_do_restart_async(Dictionary) {
  _timer->stop();
  if (SnakeBoard* b = _board.get()) b->hide_fruit();
  _dispatcher.reset();
  co_return;
}

}  // namespace app
