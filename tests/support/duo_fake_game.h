#pragma once
// A two-player game on a tiny fake board of nine cells for the turn flow's tests: a move is a
// cell index, every animated play and take-back waits for `anim_end` (unless `instant`), the
// bot waits for `bot_go` and then takes the first free cell, and a move onto a cell listed in
// `deciding` ends the round with the mover as winner. The page's stopping hook waits for
// `stop_gate`, standing in for the winner line and the end panel.
//
// Two ways a bot turn ends, as the games have them: Gomoku's (the bot's move pushed, then the
// event that moves the machine; a bot on P1 opens while the game starts) and, with `t3_style`,
// Tic-tac-toe's (every animated play and take-back sends `played`, which the game hands to the
// machine; the bot's opening comes after the game has started).
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/testing/headless_tree.h"
#include "game/duo_game.h"

namespace testsupport {

class FakeDuoGame : public app::DuoGame<int> {
 public:
  using app::DuoGame<int>::_ssm;
  using State = app::Game::State;

  std::vector<int> cells = std::vector<int>(9, app::Player::NONE);
  int current = app::Player::P1;
  std::set<int> deciding;
  bool instant = false;
  bool t3_style = false;
  int bot_seat = app::Player::NONE;
  int bots_made = 0;
  std::vector<std::string> log;
  std::vector<engine::Dictionary> stopped;
  engine::Signal<> anim_end;
  engine::Signal<> bot_go;
  engine::Signal<> stop_gate;
  engine::Signal<> played;

  FakeDuoGame() {
    game_info = engine::make_ref<app::GameInfo>();
    game_info->set_name("fake_duo");
    on_stopping = [this](engine::Dictionary d) -> engine::Task<> {
      stopped.push_back(d);
      co_await stop_gate;
    };
    player_switched.connect(this,
                            [this](int seat) { log.push_back("turn " + std::to_string(seat)); });
  }
  ~FakeDuoGame() override { cancel_tasks(); }

  Turn turn() const { return _ssm ? _ssm->state() : Turn::P1; }

 protected:
  engine::Task<> _reset_board_async(engine::Dictionary) override {
    cells.assign(9, app::Player::NONE);
    current = app::Player::P1;
    co_return;
  }
  void _make_bot(int seat, engine::Ref<app::Difficulty>) override {
    bot_seat = seat;
    ++bots_made;
  }
  engine::Task<std::optional<engine::Dictionary>> _play_move_async(int move) override {
    co_return co_await _animate_play(move, false);
  }
  engine::Task<> _take_back_async(int move) override {
    log.push_back("take back " + std::to_string(move));
    if (!instant) co_await anim_end;
    cells[size_t(move)] = app::Player::NONE;
    current = app::PlayerUtils::swap(current);
    if (t3_style) played.emit();
  }
  int _board_player() const override { return current; }
  engine::Task<> _bot_turn_async() override {
    log.push_back("bot thinks");
    co_await bot_go;
    int move = 0;
    while (move < 9 && cells[size_t(move)] != app::Player::NONE) ++move;
    std::optional<engine::Dictionary> result = co_await _animate_play(move, true);
    if (result) {
      _end_round(*result);
      co_return;
    }
    _push(move);
    _ssm->handle(AiTurnCompleteEvent{});
  }
  engine::Task<> _begin_against_bot_async() override {
    if (t3_style) {
      player_switched.emit(app::Player::P1);
      if (bot_player() == app::Player::P1) _ssm->enter_async(Turn::P1).detach();
      co_return;
    }
    if (bot_player() == app::Player::P2) {
      player_switched.emit(app::Player::P1);
      co_return;
    }
    co_await _ssm->enter_async(Turn::P1);
  }
  bool _bot_turn_end_needs_bot_seat() const override { return t3_style; }

 private:
  engine::Task<std::optional<engine::Dictionary>> _animate_play(int move, bool by_bot) {
    const int seat = current;
    cells[size_t(move)] = seat;
    log.push_back("play " + std::to_string(move) + " by " + std::to_string(seat));
    if (!instant) co_await anim_end;
    current = app::PlayerUtils::swap(current);
    if (t3_style) played.emit();
    if (deciding.count(move)) co_return _result(seat, by_bot);
    co_return std::nullopt;
  }
};

}  // namespace testsupport
