/*
 * Computes the next countdown length and the coin and card payout of a score, without any state.
 */
#include "game/reflex/reflex_rules.h"

#include <algorithm>

namespace app {

double ReflexRules::next_wait_time(double wait, bool endless, double reduction, double min_wait) {
  if (endless) return wait;
  // At the defaults 2.0 becomes 1.98, while 0.1 would become 0.099 and is held at 0.1.
  return std::max(wait * reduction, min_wait);
}

ReflexRules::Reward ReflexRules::reward(int64_t score, int64_t coin_divisor, int64_t tcg_divisor,
                                        int64_t fixed_tcg) {
  Reward r;
  r.coin = (score > 0 && coin_divisor > 0) ? score / coin_divisor : 0;
  // Divides the already floored coins: score 125 with divisors 10 and 5 gives 12 coins, then 2.
  r.tcg = tcg_divisor > 0 ? r.coin / tcg_divisor : fixed_tcg;
  return r;
}

}  // namespace app
