#pragma once
// The score of a solved Arrow puzzle (0 to 100, from the moves and the time against the
// difficulty's targets) and its reward.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "game/mode.h"

namespace app {

class ArrowScore {
 public:
  static constexpr int MAX_SCORE = 100;

  struct Targets {
    int moves;
    double time;
    double coin_multiplier;
    int tcg;
  };
  static const Targets& targets(const engine::Ref<Difficulty>& difficulty);

  // Zero moves and times under a second count as one.
  static int calculate(const engine::Ref<Difficulty>& difficulty, int64_t moves,
                       double time_seconds);
  // {"coin": coins, "tcg": card pulls}.
  static engine::Dictionary get_reward(int score, const engine::Ref<Difficulty>& difficulty);
  static int64_t reward_coins(int score, const engine::Ref<Difficulty>& difficulty);
};

}  // namespace app
