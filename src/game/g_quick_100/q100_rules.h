#pragma once
// The rules of Quick 100 without nodes: where the bubbles go and in which order they are added,
// the order of taps, the idle clock behind the hint, and the reward.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/util/random.h"

namespace app::q100 {

inline constexpr int MIN_COUNT = 10;
inline constexpr int MAX_COUNT = 400;
inline constexpr int COLOR_COUNT = 4;

// One bubble of a spawn: its number, its top-left corner in the play area and which of the
// palette's four accents tints it.
struct Placement {
  int value = 0;
  engine::Vector2 position;
  int color = 0;
};

// A corner drawn uniformly over the corners at which the whole bubble lies inside the area (the
// area's corner when the bubble is larger than the area).
engine::Vector2 place(engine::Vector2 area, engine::Vector2 bubble, engine::Random& random);

// The bubbles of a spawn in the order they are added, `count` down to 1, so that each smaller
// number lies over the larger ones. Fills `out` (kept, so a reused vector does not allocate).
void spawn_layout(int count, engine::Vector2 area, engine::Vector2 bubble, engine::Random& random,
                  std::vector<Placement>& out);

// The taps of one game: 1, 2, 3 ... in order; any other number changes nothing.
class TapOrder {
 public:
  explicit TapOrder(int count = 0) : _count(count) {}
  // Whether `value` was the one expected (which then moves on).
  bool tap(int value);
  int expected() const { return _next; }
  bool finished() const { return _next > _count; }

 private:
  int _count;
  int _next = 1;
};

// Time without a right tap. Past the timeout, with the hint on, it starts again and asks for a
// blink; with the hint off it only grows.
class IdleClock {
 public:
  explicit IdleClock(double timeout = 10) : _timeout(timeout) {}
  // Whether the next bubble blinks now.
  bool tick(double delta, bool hint);
  void reset() { _idle = 0; }
  double idle() const { return _idle; }

 private:
  double _timeout;
  double _idle = 0;
};

struct RewardWeights {
  double min_coins = 1;
  double max_coins = 10;
  double w_count = 0.6;
  double w_time = 0.4;
  double min_time = 10;
  double max_time = 500;
  double challenge_reward_multiplier = 2;
};
struct Reward {
  double coins = 0;
  int64_t pulls = 1;
};
// A normal game or a won challenge pays by the number of bubbles and the time (a challenge
// twice); a lost challenge pays no coins. Every game pays one card pull.
Reward reward(int count, double time, bool challenge, bool success,
              const RewardWeights& weights = {});

}  // namespace app::q100
