#pragma once
// One game of 2048 on its board. Moves are queued and played one after another by a small machine
// of its own (IDLE, PLAY, UNDO), built anew at every start; the position is saved after every
// move and undo, and the saved game is deleted when the game ends or restarts. The page feeds
// swipes and keys to play_async and sells undo_async for a ticket.
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/state_machine.h"
#include "engine/core/task.h"
#include "engine/util/directions.h"
#include "game/g_2048/g_2048_board.h"
#include "game/g_2048/g_2048_serializer.h"
#include "game/g_2048/g_2048_snapshot.h"
#include "game/game.h"

namespace app {

class G2048 : public Game {
 public:
  // SPAWN is never entered.
  enum class MoveState { SPAWN, IDLE, PLAY, UNDO };
  struct PlayEvent {};
  struct UndoEvent {};
  using MoveMachine = engine::StateMachine<MoveState>;

  static constexpr const char* HIGHSCORE = "highscore";
  static constexpr int64_t MAX_COIN_REWARD = 100;

  G2048();
  ~G2048() override;

  // --- References ----------------------------------------------------------------------------
  engine::Weak<G2048Board> board;

  int64_t score() const;
  // The board's current snapshot (null without a board).
  engine::Ref<G2048Snapshot> snapshot() const;
  // The record's best.
  int64_t highscore() const;

  // Queues the move and waits until every queued move has played (or the queue was dropped);
  // returns the score. After the last possible move the game stops and this waits on until the
  // next game has started.
  engine::Task<int64_t> play_async(engine::Direction direction);
  bool can_undo() const;
  // Steps back one position when the board can; returns the score.
  engine::Task<int64_t> undo_async();

  MoveState move_state() const { return _move_sm ? _move_sm->state() : MoveState::IDLE; }
  // Null before the first start.
  const MoveMachine* move_sm() const { return _move_sm.get(); }
  int queued_move_count() const { return int(_moves.size()); }

  // --- the saved game (saves/g_2048.sav) ----------------------------------------------------
  // The saved position, or null when there is none or it cannot be read (logged).
  engine::Ref<G2048Snapshot> load_saved_game();
  void save_game();
  void delete_saved_game();

  void _ready() override;

 protected:
  engine::Dictionary _get_default_record() override;
  // "coin": the whole thousands of the score, at most 100; "tcg": 1.
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  // Resets the board to the start data's "snapshot" (a new game without one) with an empty undo
  // history, then builds a new move machine.
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  // The end sound and vibration, the saved game deleted, a higher score kept as the best.
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _build_move_machine();
  bool _accept_play();
  bool _complete_play();
  engine::Task<> _play_step(engine::Direction direction);
  engine::Task<> _undo_step();
  engine::Task<> _wait_idle();

  std::deque<engine::Direction> _moves;
  std::unique_ptr<MoveMachine> _move_sm;
  // The running PLAY or UNDO step; ended when a new game starts.
  engine::Task<> _step;
  G2048Serializer _serializer;
};

}  // namespace app
