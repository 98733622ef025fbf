#pragma once
// One game of Arrow on its board: a new puzzle from the generator (seeded by the tree's clock)
// or a saved one restored, the time and the moves, a save at the end of the frame a new puzzle
// starts, after every move and every few seconds, and on the solution the score, the best and the
// reward. There is no losing and no revive.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "game/g_arrow/arrow_board.h"
#include "game/g_arrow/arrow_serializer.h"
#include "game/g_arrow/arrow_snapshot.h"
#include "game/game.h"
#include "game/mode.h"

namespace engine {
class Random;
}

namespace app {

class GArrow : public Game {
 public:
  static constexpr const char* HIGHSCORE = "highscore";

  GArrow();
  ~GArrow() override;

  // --- exported ---
  double auto_save_interval = 5.0;
  // --- references ---
  engine::Weak<ArrowBoard> board;
  // The app's shared source for the order of a new puzzle's pieces (null: made order).
  engine::Random* shuffle_random = nullptr;

  double time = 0;
  int64_t moves = 0;
  engine::Ref<Difficulty> difficulty = Difficulty::MODERATE;

  int64_t highscore() const;
  engine::Signal<int64_t> moves_updated;

  // The saved game, or null when there is none or it cannot be read (logged).
  engine::Ref<ArrowSnapshot> load_snapshot();
  void save_game();
  void delete_saved_game();
  void show_hint();

  void _ready() override;
  void _process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _on_move();
  void _on_solved();
  void _set_moves(int64_t value);

  double _since_save = 0;
  ArrowSerializer _serializer;
};

}  // namespace app
