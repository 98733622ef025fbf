#pragma once
// The turn flow of the two-player board games: two seats, P1 first, played by two people on one
// device or by one person against a bot on the other seat. While the game is STARTED a turn
// machine (P1, ANIM, P2, UNDO) takes the board's selections, animates and judges each move,
// runs the bot's turns as the enter steps of its seat and takes moves back for undo. A game
// supplies its board's pieces (reset, animated play and take-back, whose turn it is) and its
// bot; `Move` is what a selection names (a cell, a line).
//
// The bot's turn and every animation run in the turn machine's own scope: a restart drops the
// machine, so a bot still waiting (on its delay or its stone) is destroyed and never moves on
// the next round. Selections and undo reach the machine only while the game is STARTED, so
// nothing gets in once the deciding move has stopped the round.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/state_machine.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/util/random.h"
#include "game/game.h"
#include "game/game_values.h"
#include "game/mode.h"
#include "game/player_utils.h"
#include "global/services/random_manager.h"

namespace app {

template <typename Move>
class DuoGame : public Game {
 public:
  enum class Turn { P1, ANIM, P2, UNDO };
  struct SelectEvent {
    Move move;
  };
  struct AnimCompleteEvent {
    int next_player = Player::NONE;
  };
  struct AiTurnCompleteEvent {};
  struct UndoEvent {};
  using TurnMachine = engine::StateMachine<Turn>;

  ~DuoGame() override {
    // The turn machine's steps touch the board and this game: they end first.
    _ssm.reset();
  }

  // The round's mode: PVP or PVE, from the start data.
  engine::Ref<Mode> mode = Mode::PVP;
  // The seat whose turn begins.
  engine::Signal<int> player_switched;

  bool is_pve() const { return mode == Mode::PVE; }
  // The random source of the bots: the game's own until it is given the game's stream of the
  // app random source (which must outlive the game).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }
  // The person's seat in a round against the bot.
  int get_person() const { return _player; }
  int bot_player() const { return PlayerUtils::swap(_player); }
  TurnMachine* turn_machine() const { return _ssm.get(); }
  // The round's state in the turn machine (P1 before the first start).
  Turn turn() const { return _ssm ? _ssm->state() : Turn::P1; }
  const std::vector<Move>& play_stack() const { return _play_stack; }

  // A selection on the board: handed to the turn machine while the game is STARTED.
  bool select(const Move& move) {
    if (state() != State::STARTED || !_ssm) return false;
    return _ssm->handle(SelectEvent{move});
  }
  // Takes back the last move (two people) or the person's last move (against the bot); false,
  // changing nothing, when the turn machine refuses it or the game is not STARTED.
  bool undo() {
    if (state() != State::STARTED || !_ssm) return false;
    return _ssm->handle(UndoEvent{});
  }

 protected:
  // --- what each game supplies ----------------------------------------------------------------
  // Empties the board for a new round (may wait).
  virtual engine::Task<> _reset_board_async(engine::Dictionary data) = 0;
  // Makes the round's bot for `seat`.
  virtual void _make_bot(int seat, engine::Ref<Difficulty> difficulty) = 0;
  // The animated move of the seat to move; the result data when it ends the round.
  virtual engine::Task<std::optional<engine::Dictionary>> _play_move_async(Move move) = 0;
  // The animated take-back of a move.
  virtual engine::Task<> _take_back_async(Move move) = 0;
  // The seat the board has to move.
  virtual int _board_player() const = 0;
  // The bot's turn in its seat, and how it ends (pushes, events or the stop).
  virtual engine::Task<> _bot_turn_async() = 0;
  // Against the bot, once the machine is made: P1's turn begins (the table of each game).
  virtual engine::Task<> _begin_against_bot_async() {
    player_switched.emit(Player::P1);
    co_return;
  }
  // Whether the bot's turn ending moves the machine only from the bot's own seat.
  virtual bool _bot_turn_end_needs_bot_seat() const { return true; }
  // Against the bot: takes back the person's last move and the bot's reply.
  virtual engine::Task<> _undo_against_bot_async() {
    for (int i = 0; i < 2 && !_play_stack.empty(); ++i) {
      const Move move = _play_stack.back();
      _play_stack.pop_back();
      co_await _take_back_async(move);
    }
    _ssm->handle(AnimCompleteEvent{_board_player()});
  }

  // --- for the games --------------------------------------------------------------------------
  // "won" and "winner": every round between two people is won; against the bot only the
  // person's seat winning by their own move.
  engine::Dictionary _result(int winner, bool by_bot) const {
    const bool won = !is_pve() || (!by_bot && winner == _player && winner != Player::NONE);
    return engine::Dictionary{{"won", won}, {"winner", int64_t(winner)}};
  }
  // The reward of the turn games: 2 coins between two people; against the bot, a won round
  // pays a card pull and 5, 10 or 20 coins by the bot's difficulty, any other nothing.
  engine::Dictionary _duo_reward(const engine::Dictionary& data,
                                 const engine::Ref<Difficulty>& bot_difficulty) const {
    if (!is_pve()) return engine::Dictionary{{"coin", 2}, {"tcg", 0}};
    if (!data.get("won", false).as_bool(false)) return engine::Dictionary{{"coin", 0}, {"tcg", 0}};
    const engine::Ref<Difficulty> d = bot_difficulty ? bot_difficulty : Difficulty::EASY;
    const int coins = d == Difficulty::HARD ? 20 : d == Difficulty::MODERATE ? 10 : 5;
    return engine::Dictionary{{"coin", coins}, {"tcg", 1}};
  }
  void _push(const Move& move) { _play_stack.push_back(move); }
  void _end_round(engine::Dictionary data) { stop_async(std::move(data)).detach(); }

  engine::Task<> _do_start_async(engine::Dictionary data) override {
    engine::Ref<Mode> m = data.get("mode").template as_object<Mode>();
    mode = m == Mode::PVE ? Mode::PVE : Mode::PVP;
    _play_stack.clear();
    _ssm.reset();
    co_await _reset_board_async(data);
    if (!is_pve()) {
      _ssm = std::make_unique<TurnMachine>(_build_pvp_machine());
      player_switched.emit(Player::P1);
      co_return;
    }
    const int64_t seat = data.get("player", int64_t(Player::P1)).as_int(Player::P1);
    _player = seat == Player::P2 ? Player::P2 : Player::P1;
    engine::Ref<Difficulty> d = data.get("difficulty").template as_object<Difficulty>();
    _make_bot(bot_player(), d ? d : Difficulty::MODERATE);
    _ssm = std::make_unique<TurnMachine>(_build_pve_machine());
    co_await _begin_against_bot_async();
  }

  engine::Task<> _do_restart_async(engine::Dictionary) override {
    _ssm.reset();
    co_return;
  }

  int _player = Player::P1;
  std::vector<Move> _play_stack;
  std::unique_ptr<TurnMachine> _ssm;
  engine::Random _own_random{RandomManager::system_seed()};
  engine::Random* _random = &_own_random;

 private:
  // A person's selection: animate and judge it; the round ends or the next seat moves.
  engine::Task<> _play_selection_async(Move move) {
    std::optional<engine::Dictionary> result = co_await _play_move_async(move);
    if (result) {
      _end_round(std::move(*result));
      co_return;  // the machine stays in ANIM
    }
    _push(move);
    _ssm->handle(AnimCompleteEvent{_board_player()});
  }
  engine::Task<> _undo_one_async() {
    const Move move = _play_stack.back();
    _play_stack.pop_back();
    co_await _take_back_async(move);
    _ssm->handle(AnimCompleteEvent{_board_player()});
  }
  engine::Task<> _enter_seat_async(int seat) {
    player_switched.emit(seat);
    if (seat == _player) co_return;
    co_await _bot_turn_async();
  }

  auto _by_next_player() {
    using engine::sm::guard;
    using engine::sm::to;
    return std::make_tuple(
        to(Turn::P1, guard([](const AnimCompleteEvent& e) { return e.next_player == Player::P1; })),
        to(Turn::P2,
           guard([](const AnimCompleteEvent& e) { return e.next_player == Player::P2; })));
  }
  auto _play_action() {
    return engine::sm::action(
        [this](const SelectEvent& e) -> engine::Task<> { return _play_selection_async(e.move); });
  }

  TurnMachine _build_pvp_machine() {
    using engine::sm::guard;
    auto has_moves = [this] { return !_play_stack.empty(); };
    auto [to_p1, to_p2] = _by_next_player();
    auto [undo_p1, undo_p2] = _by_next_player();
    return typename TurnMachine::Builder(Turn::P1)
        .on_enter([this] { player_switched.emit(Player::P1); })
        .template on<SelectEvent>(Turn::ANIM, _play_action())
        .template on<UndoEvent>(Turn::UNDO, guard(has_moves))
        .state(Turn::ANIM)
        .template on<AnimCompleteEvent>(std::move(to_p1), std::move(to_p2))
        .state(Turn::P2)
        .on_enter([this] { player_switched.emit(Player::P2); })
        .template on<SelectEvent>(Turn::ANIM, _play_action())
        .template on<UndoEvent>(Turn::UNDO, guard(has_moves))
        .state(Turn::UNDO)
        .on_enter([this]() -> engine::Task<> { return _undo_one_async(); })
        .template on<AnimCompleteEvent>(std::move(undo_p1), std::move(undo_p2))
        .build();
  }

  TurnMachine _build_pve_machine() {
    using engine::sm::guard;
    auto person = [this](int seat) { return guard([this, seat] { return _player == seat; }); };
    auto bot_done = [this](int seat) {
      return guard([this, seat] { return !_bot_turn_end_needs_bot_seat() || _player != seat; });
    };
    auto can_undo = [this](int seat) {
      return guard([this, seat] { return _player == seat && !_play_stack.empty(); });
    };
    auto [to_p1, to_p2] = _by_next_player();
    auto [undo_p1, undo_p2] = _by_next_player();
    return typename TurnMachine::Builder(Turn::P1)
        .on_enter([this]() -> engine::Task<> { return _enter_seat_async(Player::P1); })
        .template on<SelectEvent>(Turn::ANIM, person(Player::P1), _play_action())
        .template on<AiTurnCompleteEvent>(Turn::P2, bot_done(Player::P1))
        .template on<UndoEvent>(Turn::UNDO, can_undo(Player::P1))
        .state(Turn::ANIM)
        .template on<AnimCompleteEvent>(std::move(to_p1), std::move(to_p2))
        .state(Turn::P2)
        .on_enter([this]() -> engine::Task<> { return _enter_seat_async(Player::P2); })
        .template on<SelectEvent>(Turn::ANIM, person(Player::P2), _play_action())
        .template on<AiTurnCompleteEvent>(Turn::P1, bot_done(Player::P2))
        .template on<UndoEvent>(Turn::UNDO, can_undo(Player::P2))
        .state(Turn::UNDO)
        .on_enter([this]() -> engine::Task<> { return _undo_against_bot_async(); })
        .template on<AnimCompleteEvent>(std::move(undo_p1), std::move(undo_p2))
        .build();
  }
};

}  // namespace app
