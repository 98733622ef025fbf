#pragma once
// One game of Schulte Table on its board: the grid size from the start data, the points of the
// taps, and on the last number the final score (points × the time factor), the best per size
// and the reward. No revive, nothing saved.
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "game/g_schulte_table/schulte_board.h"
#include "game/g_schulte_table/schulte_rules.h"
#include "game/game.h"

namespace app {

class GSchulteTable : public Game {
 public:
  GSchulteTable();
  ~GSchulteTable() override;

  // --- exported ---
  schulte::RewardWeights rewards;
  engine::Weak<SchulteBoard> board;

  engine::Signal<double> score_updated;
  engine::Signal<double> time_updated;

  double get_score() const { return _score; }
  void set_score(double score);
  double highscore = 0;
  double elapsed_time = 0;
  int size() const { return _size; }

  void _ready() override;
  void _process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _on_solved();

  double _score = 0;
  int _size = 5;
};

}  // namespace app
