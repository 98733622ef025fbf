#include "game/g_2048/g_2048.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/save_game_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Direction;
using engine::Ref;
using engine::Task;

G2048::G2048() {
  set_name("G2048");
}

G2048::~G2048() {
  // Steps and waits in flight end while the machine and the queue they touch still exist.
  cancel_tasks();
}

void G2048::_ready() {
  Game::_ready();
  if (!board) engine::log_error("G2048 is not set up.");
}

int64_t G2048::score() const {
  G2048Board* b = board.get();
  return b ? b->score() : 0;
}

Ref<G2048Snapshot> G2048::snapshot() const {
  G2048Board* b = board.get();
  return b ? b->snapshot() : nullptr;
}

int64_t G2048::highscore() const {
  return record.get(HIGHSCORE, 0).as_int(0);
}

bool G2048::can_undo() const {
  G2048Board* b = board.get();
  return b && b->can_undo();
}

Dictionary G2048::_get_default_record() {
  return Dictionary{{HIGHSCORE, 0}};
}

Dictionary G2048::_get_reward(const Dictionary& data) {
  const int64_t s = std::max<int64_t>(0, data.get("score", 0).as_int(0));
  return Dictionary{{"coin", std::min<int64_t>(s / 1000, MAX_COIN_REWARD)}, {"tcg", 1}};
}

// --- moves ---------------------------------------------------------------------------------------

Task<int64_t> G2048::play_async(Direction direction) {
  // Moves count only while the game runs: after the last move they are ignored until the next
  // start.
  if (_move_sm && direction != Direction::NONE && state() == State::STARTED) {
    _moves.push_back(direction);
    _move_sm->handle(PlayEvent{});
  }
  co_await _wait_idle();
  co_return score();
}

Task<int64_t> G2048::undo_async() {
  if (_move_sm && state() == State::STARTED) _move_sm->handle(UndoEvent{});
  co_await _wait_idle();
  co_return score();
}

Task<> G2048::_wait_idle() {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  const bool started = _move_sm != nullptr;
  co_await tree->process_frame;
  if (!started) co_return;
  // A new game replaces the machine: waiting goes on until that one is idle, so that nobody
  // sees the old game's position as the result.
  while (!_move_sm || _move_sm->state() != MoveState::IDLE) co_await tree->process_frame;
}

bool G2048::_accept_play() {
  if (_moves.empty()) return false;
  G2048Board* b = board.get();
  if (!b || !b->can_play(_moves.front())) {
    // A queued move that changes nothing drops the moves queued behind it.
    _moves.clear();
    return false;
  }
  return true;
}

bool G2048::_complete_play() {
  G2048Board* b = board.get();
  if (b && b->can_play(G2048Board::ALL)) return true;
  // The last possible move: the machine stays in PLAY and ignores moves until the next start.
  _moves.clear();
  stop_async(Dictionary{{"score", score()}, {"highscore", highscore()}}).detach();
  return false;
}

Task<> G2048::_play_step(Direction direction) {
  if (G2048Board* b = board.get()) co_await b->play_async(direction);
  if (_move_sm) _move_sm->handle(CompleteEvent{});
}

Task<> G2048::_undo_step() {
  if (G2048Board* b = board.get()) co_await b->undo_async();
  if (_move_sm) _move_sm->handle(CompleteEvent{});
}

void G2048::_build_move_machine() {
  namespace sm = engine::sm;
  _move_sm = std::make_unique<MoveMachine>(
      MoveMachine::Builder(MoveState::IDLE)
          .on_enter([this] {
            // Queued moves play one after another.
            if (!_moves.empty()) _move_sm->handle(PlayEvent{});
          })
          .on<PlayEvent>(MoveState::PLAY, sm::guard([this] { return _accept_play(); }))
          .on<UndoEvent>(MoveState::UNDO, sm::guard([this] { return can_undo(); }))
          .state(MoveState::PLAY)
          .on_enter([this] {
            if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
            const Direction d = _moves.front();
            _moves.pop_front();
            _step = _play_step(d);
          })
          .on<CompleteEvent>(MoveState::IDLE, sm::guard([this] { return _complete_play(); }),
                             sm::action([this] { save_game(); }))
          .state(MoveState::UNDO)
          .on_enter([this] { _step = _undo_step(); })
          .on<CompleteEvent>(MoveState::IDLE, sm::action([this] { save_game(); }))
          .build());
}

// --- lifecycle steps
// -------------------------------------------------------------------------------

Task<> G2048::_do_start_async(Dictionary data) {
  // Whatever the last game left running or queued ends here.
  _step.cancel();
  _move_sm.reset();
  _moves.clear();
  G2048Board* b = board.get();
  if (!b) co_return;
  // A new game, resumed or fresh, starts with no undo: a ticket never buys a step back into a
  // finished game.
  b->clear_history();
  co_await b->reset_async(data.get("snapshot").as_object<G2048Snapshot>());
  _moves.clear();
  _build_move_machine();
}

Task<> G2048::_do_stop_async(Dictionary data) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  delete_saved_game();
  const int64_t s = data.get("score", 0).as_int(0);
  if (s > data.get("highscore", 0).as_int(0)) {
    record[HIGHSCORE] = s;
    _save_record();
  }
  co_return;
}

Task<> G2048::_do_restart_async(Dictionary) {
  delete_saved_game();
  co_return;
}

// --- the saved game
// --------------------------------------------------------------------------------

Ref<G2048Snapshot> G2048::load_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (!m || !game_info) return nullptr;
  return std::dynamic_pointer_cast<G2048Snapshot>(m->load(*game_info, _serializer));
}

void G2048::save_game() {
  SaveGameManager* m = SaveGameManager::instance();
  G2048Board* b = board.get();
  if (!m || !game_info || !b) return;
  m->save(*game_info, _serializer, engine::Variant(b->snapshot()));
}

void G2048::delete_saved_game() {
  SaveGameManager* m = SaveGameManager::instance();
  if (m && game_info) m->delete_save(*game_info);
}

}  // namespace app
