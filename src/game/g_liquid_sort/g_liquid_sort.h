#pragma once
// One game of Liquid Sort on its board: a fresh deal or a resumed saved game, ended (always as a
// win) when the board is sorted. The record keeps the fewest moves per difficulty; the reward
// grows the further a win stays under the difficulty's par. Undo is free. The page saves the
// board's snapshot after every pour and undo (`moved`).
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "game/g_liquid_sort/liquid_board.h"
#include "game/g_liquid_sort/liquid_snapshot.h"
#include "game/game.h"

namespace app {

class GLiquidSort : public Game {
 public:
  static constexpr int64_t _BASE_REWARD = 10;
  static constexpr int64_t _TCG_RATIO = 50;
  // The record value that means no best yet.
  static constexpr int64_t _BEST_UNSET = 9999468109;

  GLiquidSort();
  ~GLiquidSort() override;

  engine::Weak<LiquidBoard> _board;

  engine::Signal<engine::Ref<LiquidSnapshot>> moved;
  engine::Signal<int> moves_updated;
  engine::Signal<int> selected_changed;
  engine::Signal<int64_t> best_updated;

  // The move count below which a win earns extra coins.
  static int64_t par_of(const engine::Ref<Difficulty>& difficulty);
  // The record of a difficulty (_BEST_UNSET when there is none).
  int64_t best_of(const engine::Ref<Difficulty>& difficulty) const;

  void undo();
  bool can_undo() const;
  void apply_palette(const engine::Ref<Palette>& palette);

  void _ready() override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _on_won();
  engine::Ref<Difficulty> _board_difficulty() const;
};

}  // namespace app
