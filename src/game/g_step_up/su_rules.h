#pragma once
// Step Up's plain rules: the column of the next brick of the staircase, the queue of step
// requests and the reward. No SDL.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/util/random.h"
#include "game/reflex/reflex_rules.h"

namespace app {

struct SuRules {
  static constexpr int CAPACITY = 80;
  static constexpr int WIDTH = 6;

  // -1 for a step to the left, +1 for one to the right.
  enum Side : int { LEFT = -1, RIGHT = 1 };

  // At `width` or more from the middle the next column is one back toward it; otherwise one to
  // either side, by the lowest bit of `random_bits` (0: plus).
  static int next_column(int top_column, int width, uint64_t random_bits);
  static int next_column(int top_column, int width, engine::Random& random) {
    return next_column(top_column, width, random.next());
  }
  // coin = floor(score / 50), tcg = floor(coin / 20).
  static ReflexRules::Reward reward(int64_t score) { return ReflexRules::reward(score, 50, 20); }
};

// The step requests of one game run, oldest first. A run's worker takes them one by one; a
// request of an earlier run (its serial) is never carried out in a later one.
class SuStepQueue {
 public:
  // Appends; true when the request is now the only one, so the caller starts working the queue.
  bool push(SuRules::Side side);
  bool empty() const { return _requests.empty(); }
  size_t size() const { return _requests.size(); }
  SuRules::Side front() const { return _requests.front(); }
  void pop() { _requests.pop_front(); }
  void clear() { _requests.clear(); }

 private:
  std::deque<SuRules::Side> _requests;
};

}  // namespace app
