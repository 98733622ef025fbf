/*
 * Runs a solitaire round around a board it holds only weakly, so each use checks that the board
 * still exists. _ready forwards the board's signals; a start loads or deals the table and sets the
 * clock going. The board's end signal leads through _finish to build_stop_data, and that
 * dictionary feeds both the record and the reward. Undo and hints go through _sell, which takes
 * the ticket before the board acts.
 */
#include "game/card/solitaire_game.h"

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/toast_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "global/services/vibration/vibration_strength.h"

namespace app {

using engine::Dictionary;
using engine::Task;

SolitaireGame::SolitaireGame(std::string name) {
  set_name(std::move(name));
  set_process(false);
}

SolitaireGame::~SolitaireGame() {
  // Done in this destructor's body, while the members the coroutines use still exist.
  cancel_tasks();
}

void SolitaireGame::_ready() {
  Game::_ready();
  set_process(false);
  SolitaireBoard* b = board.get();
  if (!b) {
    engine::log_error("%s is not set up.", get_name());
    return;
  }
  b->score_updated.connect(this, [this](int64_t s) { score_updated.emit(s); });
  b->updated.connect(this, [this] { board_updated.emit(); });
  // The score sent with the signal is ignored; build_stop_data reads it from the board.
  b->completed.connect(this, [this](int64_t) { _finish(true); });
  b->lost.connect(this, [this](int64_t) { _finish(false); });
}

int64_t SolitaireGame::get_score() const {
  SolitaireBoard* b = board.get();
  return b ? b->get_score() : 0;
}

void SolitaireGame::set_highscore(int64_t highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

engine::Ref<SolitaireSnapshot> SolitaireGame::create_snapshot() const {
  SolitaireBoard* b = board.get();
  if (!b) return nullptr;
  // A snapshot of another type gives null here, and so does a null one.
  auto snapshot = std::dynamic_pointer_cast<SolitaireSnapshot>(b->create_snapshot());
  if (!snapshot) return nullptr;
  snapshot->header.difficulty = difficulty ? difficulty->value : 1;
  snapshot->header.score = b->get_score();
  snapshot->header.time = time;
  return snapshot;
}

bool SolitaireGame::can_undo() const {
  SolitaireBoard* b = board.get();
  return b && b->can_undo();
}

void SolitaireGame::_sell(void (SolitaireBoard::*action)()) {
  TicketManager* tickets = TicketManager::instance();
  ToastManager* toasts = ToastManager::instance();
  // consume() both tests and charges, so it must run once per action and before it.
  if (!tickets || !tickets->consume(1)) {
    if (toasts) toasts->make_toast(":INSUFFICIENT_TICKETS");
    return;
  }
  // The ticket stays spent when the board then does nothing.
  if (SolitaireBoard* b = board.get()) (b->*action)();
  // Read after consume(), so the toast shows what is left.
  if (toasts)
    toasts->make_toast(
        engine::format("%s: %d", engine::tr(":REMAINING_TICKETS").c_str(), int(tickets->count)));
}

void SolitaireGame::undo() {
  _sell(&SolitaireBoard::undo);
}

void SolitaireGame::show_hint() {
  _sell(&SolitaireBoard::show_hint);
}

void SolitaireGame::_process(double delta) {
  if (state() == State::STARTED) time += delta;
}

Dictionary SolitaireGame::build_stop_data(bool won) const {
  const int d = difficulty ? difficulty->value : 1;
  return Dictionary{{"completed", won},
                    {"difficulty", engine::Variant(difficulty)},
                    {"score", solitaire::final_score(get_score(), time, tables, d)},
                    {"highscore", _highscore}};
}

void SolitaireGame::_finish(bool won) {
  // An end signal outside a running round is dropped. Otherwise a board tested while stopped could
  // stop the game again.
  if (state() != State::STARTED) return;
  // A signal handler cannot await, so the task is detached to finish by itself.
  stop_async(build_stop_data(won)).detach();
}

Dictionary SolitaireGame::_get_default_record() {
  return Dictionary{
      {Difficulty::EASY->name, 0}, {Difficulty::MODERATE->name, 0}, {Difficulty::HARD->name, 0}};
}

Dictionary SolitaireGame::_get_reward(const Dictionary& data) {
  const engine::Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
  const int64_t score = data.get("score", 0).as_int(0);
  return Dictionary{{"coin", solitaire::reward_coins(score, tables, d ? d->value : 1)}, {"tcg", 1}};
}

Task<> SolitaireGame::_do_start_async(Dictionary data) {
  set_process(false);
  SolitaireBoard* b = board.get();
  auto snapshot = data.get("snapshot").as_object<SolitaireSnapshot>();
  if (snapshot) {
    time = snapshot->header.time;
    difficulty = Difficulty::from_value(snapshot->header.difficulty);
  } else {
    time = 0;
    const engine::Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
    difficulty = d ? d : Difficulty::MODERATE;
  }
  if (b) {
    // Must come before the load or deal, or a sequence of the previous table could still move
    // cards on the new one.
    b->end_sequences();
    b->difficulty = difficulty;
    // A snapshot the board refuses leaves the table unchanged, so a fresh deal takes its place.
    if (!snapshot || !b->load(snapshot)) b->reset(difficulty);
    // Undo must not reach back into the table that was just replaced.
    b->clear_history();
  }
  // Records may read back as integers or reals.
  set_highscore(int64_t(record.get(difficulty->name, 0).as_float(0)));
  // The clock starts only once the table is ready; _process also waits for STARTED, so the time
  // between is not counted.
  set_process(true);
  co_return;
}

Task<> SolitaireGame::_do_stop_async(Dictionary data) {
  set_process(false);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const bool won = data.get("completed", false).as_bool(false);
  const int64_t score = data.get("score", 0).as_int(0);
  const double best = record.get(difficulty->name, 0).as_float(0);
  // The record is written and saved only when this says so; a result that does not raise it leaves
  // the stored value untouched.
  if (solitaire::raises_record(won, score, best)) {
    record[difficulty->name] = score;
    _save_record();
  }
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(won ? SfxLibrary::WON : SfxLibrary::LOST);
  co_return;
}

Task<> SolitaireGame::_do_restart_async(Dictionary) {
  set_process(false);
  if (SolitaireBoard* b = board.get()) {
    // Stops card movement at once instead of waiting for the next start.
    b->end_sequences();
    b->clear_hint();
  }
  co_return;
}

}  // namespace app
