#pragma once
// One round of Dots and Boxes on the two-player turn flow: two people, or one against the bot
// on the other seat, on a chosen number of rows. A line closing a box keeps the turn; the board's
// turn change ends a bot turn. When every line is drawn the seat with more boxes wins (P2 on
// equal scores). Against the bot the round is won exactly when the person's seat wins, whoever
// drew the last line. No record, no saved game, no revive.
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/util/random.h"
#include "game/duo_game.h"
#include "game/g_dots_and_boxes/dnb_board.h"
#include "game/g_dots_and_boxes/dnb_bot.h"

namespace app {

class GDotsAndBoxes : public DuoGame<int> {
 public:
  using LineSelectEvent = SelectEvent;
  static constexpr int DEFAULT_ROWS = 5;

  GDotsAndBoxes();
  ~GDotsAndBoxes() override;

  // --- components ---
  engine::Weak<DnbBoard> _board;

  // Boxes per seat, as counted so far.
  engine::Signal<int, int> score_updated;

  int score_p1() const;
  int score_p2() const;
  DnbBot* get_bot() const { return _bot.get(); }
  // The random source of the bots: its own until given the game's stream of the app random
  // source (which must outlive the game).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }
  // Puts the board's centre at y on screen, also after each reset changes its height.
  void set_board_position(float y);

  void _ready() override;

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;

  engine::Task<> _reset_board_async(engine::Dictionary data) override;
  void _make_bot(int seat, engine::Ref<Difficulty> difficulty) override;
  engine::Task<std::optional<engine::Dictionary>> _play_move_async(int line) override;
  engine::Task<> _take_back_async(int line) override;
  int _board_player() const override;
  engine::Task<> _bot_turn_async() override;
  engine::Task<> _begin_against_bot_async() override;
  engine::Task<> _undo_against_bot_async() override;

 private:
  engine::Dictionary _round_result() const;
  void _place_board();

  std::optional<float> _board_centre_y;
  std::unique_ptr<DnbBot> _bot;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
};

}  // namespace app
