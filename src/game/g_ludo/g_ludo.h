#pragma once
// One game of Ludo: four seats, each a person or a bot, on the board of LudoBoard. A turn
// machine gives the turn to each seat in order: its die is shown (a bot rolls it at once), the
// roll decides which pieces can move (none passes the turn, one moves at once, several wait for
// a person's press or the bot's choice), the board plays the move, a starting value grants
// another roll, and the position is saved after every move and pass. The game ends when every
// seat has finished or a person presses finish; the reward counts the human seats and those of
// them that finished.
//
// Every step of a game runs in its turn machine's scope, and the board's hops and the dice's rolls
// are dropped with it at stop or restart, so nothing of a game still under way touches the next
// one or the save. A bot's roll, and every seat's deciding and moving, wait for `unpaused` while
// the game is paused; the pass of the turn runs on through a pause.
#include <array>
#include <memory>

#include "engine/core/signal.h"
#include "engine/core/state_machine.h"
#include "engine/core/task.h"
#include "engine/util/random.h"
#include "game/g_ludo/dice_roller.h"
#include "game/g_ludo/ludo_board.h"
#include "game/g_ludo/ludo_bot.h"
#include "game/g_ludo/ludo_snapshot.h"
#include "game/game.h"
#include "global/gui/ribbon.h"
#include "global/services/save_game_serializer.h"

namespace app {

class GLudo : public Game {
 public:
  enum class SubState {
    ROLLING = -1,
    DECIDING = -2,
    MOVING = -3,
    P1 = 1,
    P2 = 2,
    P3 = 4,
    P4 = 8,
    GAME_OVER = 10,
  };
  struct DiceRollEvent {};
  struct DecideMoveEvent {};
  struct MakeMoveEvent {};
  struct MoveCompletedEvent {};
  struct GameOverEvent {};
  using TurnMachine = engine::StateMachine<SubState>;

  GLudo();
  ~GLudo() override;

  // --- references set by the page ---
  LudoBoard* _board = nullptr;
  std::array<DiceRoller*, 4> _dice{};
  Ribbon* _ribbon = nullptr;
  // The saved game's writer and reader, given by the page (none: nothing is saved).
  std::unique_ptr<SaveGameSerializer> _serializer;

  // --- exported ---
  int _human_reward = 5;
  int _completed_human_reward = 20;

  engine::Signal<int> human_player_completed;
  engine::Signal<> paused;
  engine::Signal<> unpaused;

  // The random source of the dice: each die's own until given the game's stream of the app
  // random source (which must outlive the game).
  void set_random(engine::Random* random);
  SubState sub_state() const { return _ssm ? _ssm->state() : SubState::GAME_OVER; }
  int dice_value() const { return _dice_value; }
  LudoPiece* chosen_piece() const { return _chosen; }
  const LudoBot& bot() const { return _bot; }
  bool is_human(int player) const;
  DiceRoller* die_of(int player) const;

  // Ends the game now with the finishing order.
  void finish();
  // The saved game, or null.
  engine::Ref<LudoSnapshot> load_snapshot();

  void _ready() override;

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  TurnMachine _build_machine(SubState first);
  engine::Task<> _enter_seat_async(int player);
  engine::Task<> _decide_async();
  engine::Task<> _move_async();
  engine::Task<> _pass_async();
  engine::Task<> _wait_unpaused_async();
  void _save();
  void _end_run();
  void _hide_dice();
  bool _is_paused() const;
  void _on_piece_completed(LudoPiece* piece);
  void _on_player_completed(int player);

  std::unique_ptr<TurnMachine> _ssm;
  LudoBot _bot;
  int _dice_value = 0;
  LudoPiece* _chosen = nullptr;
  // Counts the games started, so that a drop queued by one never reaches the next.
  int _run = 0;
};

}  // namespace app
