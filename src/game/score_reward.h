#pragma once
// The reward of the endless games that pay for their score alone: a coin per 50 points and a
// card pull per 50 coins, both whole.
#include <cmath>

#include "engine/core/variant.h"

namespace app {

struct ScoreReward {
  int64_t coin = 0;
  int64_t tcg = 0;
  engine::Dictionary to_dictionary() const {
    return engine::Dictionary{{"coin", coin}, {"tcg", tcg}};
  }
};

inline ScoreReward score_reward(double score) {
  ScoreReward r;
  if (!(score > 0)) return r;
  r.coin = int64_t(std::floor(score / 50));
  r.tcg = r.coin / 50;
  return r;
}

}  // namespace app
