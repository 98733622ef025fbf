#pragma once
// The rules of Schulte Table without nodes: the shuffled numbers, the order of taps and its
// points, the time factor of the final score, the reward and the record of best scores.
#include <cstdint>
#include <vector>

#include "engine/core/variant.h"
#include "engine/util/random.h"

namespace app::schulte {

inline constexpr int MIN_SIZE = 3;
inline constexpr int MAX_SIZE = 9;
inline constexpr int SCORE_INCREMENT = 10;

// Target seconds and font size of a grid size (the nearest size's outside 3 to 9).
double time_target(int size);
int font_size(int size);

// The numbers 1 to size², shuffled by Fisher–Yates from `random`.
std::vector<int> shuffled_numbers(int size, engine::Random& random);

// The taps of one grid: the number expected next and the points.
class TapOrder {
 public:
  explicit TapOrder(int size = MIN_SIZE);
  enum class Tap { kRight, kWrong };
  // A tap on `value`: right when it is the number expected next (and not found yet), which
  // scores; anything else costs, never below 0.
  Tap tap(int value, bool already_tapped);
  int expected_next() const { return _next; }
  int score() const { return _score; }
  bool solved() const { return _next > _last; }

 private:
  int _last;
  int _next = 1;
  int _score = 0;
};

// clamp(target / elapsed, 0.5, 5): finishing faster than the target multiplies the points.
double time_factor(int size, double elapsed_seconds);
double final_score(int points, int size, double elapsed_seconds);

struct RewardWeights {
  double min_coins = 1;
  double max_coins = 25;
  double w_size = 0.8;
  double w_score = 0.2;
  double min_score = 5;
  double max_score = 500;
};
struct Reward {
  double coins = 0;
  int64_t pulls = 0;
};
Reward reward(int size, double final_score, const RewardWeights& weights = {});

// The record {"number": {"3": best, ..., "9": best}}.
engine::Dictionary default_record();
// The best of a size; a size the stored record lacks (or holds as no number) reads 0.
double best_of(const engine::Dictionary& record, int size);
// Sets the best of a size, adding the size when the stored record lacks it.
void set_best(engine::Dictionary& record, int size, double score);

}  // namespace app::schulte
