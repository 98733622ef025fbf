/*
 * Looks up each difficulty's figures and turns play into points and rewards. after_attempt keeps a
 * running score, while final_score is worked out separately from pairs, elapsed time and
 * multiplier. No state is kept between calls.
 */
#include "game/g_memory_card/memory_card_rules.h"

#include <algorithm>
#include <cmath>

#include "game/difficulty_table.h"

namespace app::memory_card {

int grid_size(int d) {
  constexpr int kSizes[] = {6, 8, 10};
  return by_difficulty(kSizes, d);
}

double max_time(int d) {
  constexpr double kTimes[] = {300.0, 600.0, 900.0};
  return by_difficulty(kTimes, d);
}

double min_time(int d) {
  constexpr double kTimes[] = {60.0, 120.0, 180.0};
  return by_difficulty(kTimes, d);
}

double diff_multiplier(int d) {
  constexpr double kFactors[] = {1.0, 1.5, 2.0};
  return by_difficulty(kFactors, d);
}

int font_size(int d) {
  constexpr int kSizes[] = {80, 64, 48};
  return by_difficulty(kSizes, d);
}

std::string_view emoji_for(int card_type) {
  const int n = int(EMOJI_POOL.size());
  // The second modulo brings a negative number into range: −1 stays −1 after the first, then
  // becomes 49.
  return EMOJI_POOL[size_t(((card_type % n) + n) % n)];
}

std::vector<int> shuffled_pairs(int n, engine::Random& random) {
  std::vector<int> pairs;
  const int count = std::max(n, 0) * std::max(n, 0) / 2;
  pairs.reserve(size_t(count) * 2);
  for (int i = 0; i < count; ++i) {
    pairs.push_back(i);
    pairs.push_back(i);
  }
  random.shuffle(pairs);
  return pairs;
}

double time_factor(int d, double elapsed) {
  // On easy, 180 seconds gives (300 − 180) / 240 = 0.5, and anything up to 60 seconds gives 1.
  return std::clamp((max_time(d) - elapsed) / (max_time(d) - min_time(d)), 0.0, 1.0);
}

int64_t final_score(int pairs, int d, double elapsed) {
  return int64_t(std::floor(pairs * 100.0 * time_factor(d, elapsed) * diff_multiplier(d)));
}

int64_t after_attempt(int64_t score, bool matched) {
  // The floor comes before the bonus, so a match at 0 gives 100, not 99.
  const int64_t s = std::max<int64_t>(0, score - 1);
  return matched ? s + 100 : s;
}

Reward reward(int64_t score, int d) {
  Reward r;
  // One coin per full 100 points, capped at 100 coins from a score of 10000.
  r.coins = std::min<int64_t>(std::max<int64_t>(score, 0) / 100, 100);
  constexpr int64_t kPulls[] = {0, 0, 1};  // a card pull on hard, whatever the score
  r.pulls = by_difficulty(kPulls, d);
  return r;
}

engine::Dictionary default_record() {
  return zero_difficulty_record();
}

}  // namespace app::memory_card
