#pragma once
// Values kept per difficulty: a table of three (easy, moderate, hard) read by a difficulty's
// value, moderate for any value that names none (as Difficulty::from_value), and the record of
// one best per difficulty name, each 0 at first; and the reward of games that pay a coin per
// so many points, scaled by the difficulty.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/variant.h"

namespace app {

template <typename T>
constexpr const T& by_difficulty(const T (&table)[3], int difficulty) {
  return table[difficulty >= 0 && difficulty <= 2 ? difficulty : 1];
}

struct ScaledReward {
  int64_t coins = 0;
  int64_t pulls = 0;
};
// coins = floor(score × (1, 1.25 or 1.5) / threshold); a card pull per 50 coins.
inline ScaledReward difficulty_scaled_reward(int64_t score, int difficulty, double threshold) {
  constexpr double kFactors[] = {1.0, 1.25, 1.5};
  ScaledReward r;
  if (!(threshold > 0)) return r;
  r.coins = int64_t(std::floor(double(std::max<int64_t>(score, 0)) *
                               by_difficulty(kFactors, difficulty) / threshold));
  r.pulls = r.coins / 50;
  return r;
}

inline engine::Dictionary zero_difficulty_record() {
  return engine::Dictionary{{":EASY", 0}, {":MODERATE", 0}, {":HARD", 0}};
}

}  // namespace app
