/*
 * Computes spawn layouts, tap order, hint timing and rewards from plain values. The layout takes
 * its randomness from the caller's stream, so the same seed and sizes give the same layout.
 */
#include "game/g_quick_100/q100_rules.h"

#include <algorithm>

namespace app::q100 {

engine::Vector2 place(engine::Vector2 area, engine::Vector2 bubble, engine::Random& random) {
  const double x = std::max(0.0, double(area.x - bubble.x));
  const double y = std::max(0.0, double(area.y - bubble.y));
  // Drawn in two separate statements to fix the order, x before y; as arguments of one call their
  // order would be unspecified.
  const double px = random.uniform(0, x);
  const double py = random.uniform(0, y);
  return {float(px), float(py)};
}

void spawn_layout(int count, engine::Vector2 area, engine::Vector2 bubble, engine::Random& random,
                  std::vector<Placement>& out) {
  out.clear();
  for (int value = count; value >= 1; --value) {
    Placement p;
    p.value = value;
    p.color = int(random.below(COLOR_COUNT));
    p.position = place(area, bubble, random);
    out.push_back(p);
  }
}

bool TapOrder::tap(int value) {
  if (finished() || value != _next) return false;
  ++_next;
  return true;
}

bool IdleClock::tick(double delta, bool hint) {
  _idle += delta;
  // The timeout must be exceeded, not merely reached.
  if (!hint || !(_idle > _timeout)) return false;
  _idle = 0;
  return true;
}

Reward reward(int count, double time, bool challenge, bool success, const RewardWeights& w) {
  Reward r;
  if (challenge && !success) return r;
  // With the default weights, 205 bubbles in 255 seconds give 0.5 for both shares, so coins are 1
  // + (0.3 + 0.2) * 9 = 5.5, or 11 for a won challenge. The clamps hold counts and times outside
  // the range to its ends.
  const double n_count =
      std::clamp(double(count - MIN_COUNT) / double(MAX_COUNT - MIN_COUNT), 0.0, 1.0);
  const double n_time = std::clamp((w.max_time - time) / (w.max_time - w.min_time), 0.0, 1.0);
  r.coins = w.min_coins + (w.w_count * n_count + w.w_time * n_time) * (w.max_coins - w.min_coins);
  if (challenge) r.coins *= w.challenge_reward_multiplier;
  return r;
}

}  // namespace app::q100
