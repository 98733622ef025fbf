/*
 * Holds the game's arithmetic as plain functions plus TapOrder, which carries the state of one
 * grid. Points from TapOrder go through final_score() with the elapsed time, and the result feeds
 * reward() and the record functions.
 */
#include "game/g_schulte_table/schulte_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace app::schulte {

namespace {

// One entry per size from MIN_SIZE to MAX_SIZE in both tables; widening that range needs more
// entries, or index_of() points past the end.
constexpr double kTimeTargets[] = {15, 25, 40, 60, 80, 100, 140};
constexpr int kFontSizes[] = {64, 58, 50, 42, 36, 32, 28};

int index_of(int size) {
  return std::clamp(size, MIN_SIZE, MAX_SIZE) - MIN_SIZE;
}

}  // namespace

double time_target(int size) {
  return kTimeTargets[index_of(size)];
}

int font_size(int size) {
  return kFontSizes[index_of(size)];
}

std::vector<int> shuffled_numbers(int size, engine::Random& random) {
  // A negative size counts as 0 and gives an empty list.
  std::vector<int> numbers(size_t(std::max(size, 0) * std::max(size, 0)));
  std::iota(numbers.begin(), numbers.end(), 1);
  random.shuffle(numbers);
  return numbers;
}

TapOrder::TapOrder(int size) : _last(size * size) {}

TapOrder::Tap TapOrder::tap(int value, bool already_tapped) {
  if (!already_tapped && value == _next && !solved()) {
    _score += SCORE_INCREMENT;
    ++_next;
    return Tap::kRight;
  }
  // A wrong tap at 0 points stays at 0, and the expected number does not move.
  _score = std::max(0, _score - SCORE_INCREMENT);
  return Tap::kWrong;
}

double time_factor(int size, double elapsed_seconds) {
  // No time at all (a test's clock) counts as the fastest.
  if (!(elapsed_seconds > 0)) return 5.0;
  // Size 5 has a target of 40 s: 20 s gives 2, 100 s gives 0.4 raised to 0.5, and 4 s gives 10 cut
  // to 5.
  return std::clamp(time_target(size) / elapsed_seconds, 0.5, 5.0);
}

double final_score(int points, int size, double elapsed_seconds) {
  return points * time_factor(size, elapsed_seconds);
}

Reward reward(int size, double final_score, const RewardWeights& w) {
  // With the default weights, size 6 and a score of 252.5 give 0.5 and 0.5, so 1 + (0.4 + 0.1) *
  // 24 = 13 coins. max_score must differ from min_score, which the next step divides by.
  const double n_size = std::clamp((size - 3) / 6.0, 0.0, 1.0);
  const double n_score =
      std::clamp((final_score - w.min_score) / (w.max_score - w.min_score), 0.0, 1.0);
  Reward r;
  r.coins = w.min_coins + (w.w_size * n_size + w.w_score * n_score) * (w.max_coins - w.min_coins);
  r.pulls = std::max(0, size - 6);
  return r;
}

engine::Dictionary default_record() {
  engine::Dictionary number;
  for (int size = MIN_SIZE; size <= MAX_SIZE; ++size) number[std::to_string(size)] = 0.0;
  return engine::Dictionary{{"number", number}};
}

double best_of(const engine::Dictionary& record, int size) {
  const engine::Variant stored = record.get("number");
  const engine::Dictionary* number = stored.get_if<engine::Dictionary>();
  if (!number) return 0;
  const engine::Variant best = number->get(std::to_string(size));
  return best.is_number() ? best.as_float(0) : 0;
}

// Overwrites without comparing, so the caller decides whether the score is a best. The other sizes
// are carried over.
void set_best(engine::Dictionary& record, int size, double score) {
  engine::Dictionary number;
  const engine::Variant stored = record.get("number");
  if (const engine::Dictionary* d = stored.get_if<engine::Dictionary>()) number = *d;
  number[std::to_string(size)] = score;
  record["number"] = number;
}

}  // namespace app::schulte
