#pragma once
// One round of Gomoku on the two-player turn flow: two people, or one against the bot on the
// other seat. Five in a row wins, a full board is a draw; a won round draws the winner line
// across the row before the end panel comes. No record, no saved game, no revive.
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/duo_game.h"
#include "game/g_gomoku/gomoku_board.h"
#include "game/g_gomoku/gomoku_bot.h"
#include "game/winner_line.h"

namespace app {

class Palette;

class GGomoku : public DuoGame<Cell> {
 public:
  using CellPressEvent = SelectEvent;

  GGomoku();
  ~GGomoku() override;

  // --- exported ---
  float line_extension = 24;
  // Half the cell size: the line runs through the stones' centres.
  engine::Vector2 line_offset{GomokuCell::SIZE / 2, GomokuCell::SIZE / 2};
  double line_anim_time = 0.5;

  // --- components ---
  engine::Weak<GomokuBoard> _board;
  engine::Weak<WinnerLine> _winner_line;

  GomokuBot* get_bot() const { return _bot.get(); }

  void set_board_position(float y);

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette);

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

  engine::Task<> _reset_board_async(engine::Dictionary data) override;
  void _make_bot(int seat, engine::Ref<Difficulty> difficulty) override;
  engine::Task<std::optional<engine::Dictionary>> _play_move_async(Cell cell) override;
  engine::Task<> _take_back_async(Cell cell) override;
  int _board_player() const override;
  engine::Task<> _bot_turn_async() override;
  engine::Task<> _begin_against_bot_async() override;
  bool _bot_turn_end_needs_bot_seat() const override { return false; }

 private:
  engine::Dictionary _round_result(const GomokuRules::Outcome& outcome, bool by_bot) const;

  std::unique_ptr<GomokuBot> _bot;
};

}  // namespace app
