#pragma once
// The card-pull screen's logic. The game is never started: it stays configuring and only holds
// the screen's rules, the pull claims and purchases, which act as the shop's pull offers do.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "game/game.h"

namespace app {

class GTcg : public Game {
 public:
  static constexpr double TWEEN_DURATION = 1.0;
  static constexpr engine::Vector2 POP_SIZE{640, 640};
  // The result grid by draw index: columns and scale.
  static constexpr int GRID_COLUMNS[2] = {1, 4};
  static constexpr float GRID_SCALE[2] = {0.5f, 1.0f};

  GTcg();

  // The free pull; toasts the outcome.
  bool claim_free();
  // The rewarded-video pulls; toasts the outcome.
  engine::Task<bool> claim_ad_async();
  // The i-th pull offer: nothing spent and ":FULL" at the pull store's capacity,
  // ":INSUFFICIENT_COINS" when the coins are short, else the price spent, the pulls granted and
  // ":EXCHANGE_SUCCESS".
  bool buy(int index);
};

}  // namespace app
