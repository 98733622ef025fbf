#pragma once
// What the timed reflex games share as plain arithmetic: the countdown after a success, and the
// reward from a score. No engine types, so the tests check the numbers directly.
#include <cstdint>

namespace app {

struct ReflexRules {
  static constexpr double TIME_REDUCTION = 0.99;
  static constexpr double MIN_WAIT_TIME = 0.1;

  // The countdown after a success: in normal mode `wait` times `reduction`, never below
  // `min_wait`; in endless mode `wait` itself.
  static double next_wait_time(double wait, bool endless, double reduction = TIME_REDUCTION,
                               double min_wait = MIN_WAIT_TIME);

  struct Reward {
    int64_t coin = 0;
    int64_t tcg = 0;
  };
  // coin = floor(score / coin_divisor); tcg = floor(coin / tcg_divisor), or `fixed_tcg` when
  // tcg_divisor is 0. A negative score pays nothing.
  static Reward reward(int64_t score, int64_t coin_divisor, int64_t tcg_divisor,
                       int64_t fixed_tcg = 0);
};

}  // namespace app
