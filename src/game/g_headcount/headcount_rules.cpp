/*
 * Holds the pure calculations that the game node, the people and the stage call on. Random results
 * depend on the order of draws from the generator passed in, so adding or moving a draw changes
 * all later ones from the same seed.
 */
#include "game/g_headcount/headcount_rules.h"

#include <algorithm>
#include <cmath>

#include "game/difficulty_table.h"

namespace app::headcount {

int first_spawn_count(int difficulty) {
  constexpr int kCounts[] = {3, 5, 7};
  return by_difficulty(kCounts, difficulty);
}

double chimney_chance(int difficulty) {
  constexpr double kChances[] = {0.1, 0.2, 0.3};
  return by_difficulty(kChances, difficulty);
}

double alien_chance(int difficulty) {
  constexpr double kChances[] = {0.01, 0.05, 0.1};
  return by_difficulty(kChances, difficulty);
}

double reward_factor(int difficulty) {
  constexpr double kFactors[] = {1.0, 1.25, 1.5};
  return by_difficulty(kFactors, difficulty);
}

int leavers(double fraction, int inside) {
  if (inside <= 0) return 0;
  // 0.7 of 5 people is 3.5, so 3 leave. The clamp keeps one person inside even for a fraction of
  // 1.
  return std::clamp(int(std::floor(fraction * inside)), 0, inside - 1);
}

// With p = 0.1 the bounds are 0.05, 0.1 and 0.55, so each half of the aliens and of the ordinary
// people is equally likely.
Type type_for(double v, double p) {
  if (v < p / 2) return Type::ALIEN_FEMALE;
  if (v < p) return Type::ALIEN_MALE;
  if (v < p + (1 - p) / 2) return Type::NORMAL_FEMALE;
  return Type::NORMAL_MALE;
}

std::vector<Type> draw_types(int count, double p, engine::Random& random) {
  std::vector<Type> types;
  for (int i = 0; i < count; ++i) types.push_back(type_for(random.unit(), p));
  random.shuffle(types.begin(), types.end());
  return types;
}

std::vector<Way> draw_ways(int count, double chimney, engine::Random& random) {
  std::vector<Way> ways;
  for (int i = 0; i < count; ++i) ways.push_back(random.chance(chimney) ? Way::CHIMNEY : Way::DOOR);
  random.shuffle(ways.begin(), ways.end());
  return ways;
}

// For 720 × 1280 the door is (-60, 780), the chimney (473, -20), the house (473, 780) and the exit
// (780, 780): walks from the door and to the exit are level, and the chimney drop is vertical.
Places places_for(engine::Vector2 size) {
  const float half_w = std::floor(size.x / 2);
  const float half_h = std::floor(size.y / 2);
  Places p;
  p.door = {NORMAL_SPAWN_OFFSET.x, half_h + NORMAL_SPAWN_OFFSET.y};
  p.chimney = {half_w + CHIMNEY_SPAWN_OFFSET.x, CHIMNEY_SPAWN_OFFSET.y};
  p.house = {p.chimney.x, p.door.y};
  p.exit = {size.x - NORMAL_SPAWN_OFFSET.x, p.door.y};
  return p;
}

bool Entry::append(int digit) {
  if (digit < 0 || digit > 9 || int(_text.size()) >= MAX_ENTRY) return false;
  _text.push_back(char('0' + digit));
  return true;
}

void Entry::backspace() {
  if (!_text.empty()) _text.pop_back();
}

// MAX_ENTRY limits the value to 9999, so the sum cannot overflow an int.
int Entry::value() const {
  int v = 0;
  for (char c : _text) v = v * 10 + (c - '0');
  return v;
}

Reward reward(int64_t score, int difficulty, double coin_threshold) {
  const ScaledReward r = difficulty_scaled_reward(score, difficulty, coin_threshold);
  return {r.coins, r.pulls};
}

engine::Dictionary default_record() {
  return zero_difficulty_record();
}

}  // namespace app::headcount
