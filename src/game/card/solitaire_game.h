#pragma once
// Base of the three solitaires' game nodes: it owns the board's lifecycle (deal or load at start),
// measures the playing time, turns the board's result into the final score, the record and the
// reward, and sells undo and hints for one ticket each.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "game/card/solitaire_board.h"
#include "game/card/solitaire_rules.h"
#include "game/card/solitaire_snapshot.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class SolitaireGame : public Game {
 public:
  explicit SolitaireGame(std::string name = "SolitaireGame");
  ~SolitaireGame() override;

  // --- exported: the game's reward and time tables ---
  solitaire::Tables tables;

  // --- references ---
  engine::Weak<SolitaireBoard> board;

  engine::Ref<Difficulty> difficulty = Difficulty::MODERATE;
  // Seconds played: runs only while STARTED.
  double time = 0;

  int64_t get_score() const;
  int64_t get_highscore() const { return _highscore; }
  void set_highscore(int64_t highscore);

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;
  // The board's `updated`.
  engine::Signal<> board_updated;

  // The board's snapshot with the header filled in (null without a board).
  engine::Ref<SolitaireSnapshot> create_snapshot() const;
  bool can_undo() const;
  // One ticket each (consume, not the day's unlimited ones), spent even when the board then
  // does nothing; without a ticket a toast says so.
  void undo();
  void show_hint();

  // The stop data of a finished game (also what the tests check).
  engine::Dictionary build_stop_data(bool won) const;

  void _ready() override;
  void _process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  // One ticket for the board action.
  void _sell(void (SolitaireBoard::*action)());
  void _finish(bool won);

  int64_t _highscore = 0;
};

}  // namespace app
