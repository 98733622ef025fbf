#pragma once
// One round of Tic-tac-toe on the two-player turn flow: crosses (P1) against circles (P2), by
// two people or against the bot. Three in a line win, a full grid is a draw; a won round draws
// a line in the winner's colour through the three marks before the end panel comes. The bot's
// turn ends through the board's `played` signal. No record, no saved game, no revive.
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "game/duo_game.h"
#include "game/g_tic_tac_toe/t3_board.h"
#include "game/g_tic_tac_toe/t3_bot.h"
#include "game/winner_line.h"

namespace app {

class GTicTacToe : public DuoGame<Cell> {
 public:
  using CellSelectEvent = SelectEvent;

  GTicTacToe();
  ~GTicTacToe() override;

  // --- exported ---
  float line_extension = 75;
  double line_anim_time = 0.5;

  // --- components ---
  engine::Weak<T3Board> _board;
  engine::Weak<WinnerLine> _winner_line;

  T3Bot* get_bot() const { return _bot.get(); }

  void _ready() override;

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;

  engine::Task<> _reset_board_async(engine::Dictionary data) override;
  void _make_bot(int seat, engine::Ref<Difficulty> difficulty) override;
  engine::Task<std::optional<engine::Dictionary>> _play_move_async(Cell cell) override;
  engine::Task<> _take_back_async(Cell cell) override;
  int _board_player() const override;
  engine::Task<> _bot_turn_async() override;
  engine::Task<> _begin_against_bot_async() override;

 private:
  engine::Dictionary _round_result(const T3Rules::Result& result, bool by_bot) const;

  std::unique_ptr<T3Bot> _bot;
};

}  // namespace app
