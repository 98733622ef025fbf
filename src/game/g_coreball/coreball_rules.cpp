/*
 * Computes the numbers of a round from plain values: level, pin positions, reward and record
 * entries. difficulty_of narrows the start value to 0 to 2, which then picks the level's row and
 * the record's key and scales the reward. The functions share no changing state.
 */
#include "game/g_coreball/coreball_rules.h"

#include <cmath>
#include <numbers>
#include <string>

namespace app::coreball {

namespace {
constexpr Level kLevels[] = {{12, 2, 1.0}, {16, 3, 1.5}, {20, 4, 2.0}};
}  // namespace

Level level_of(int difficulty) {
  return kLevels[difficulty >= 0 && difficulty <= 2 ? difficulty : 1];
}

int difficulty_of(const engine::Variant& value) {
  if (!value.is_number()) return 1;
  const int64_t v = value.as_int(1);
  return v >= 0 && v <= 2 ? int(v) : 1;
}

Placement starting_pin(int i, int n) {
  const double a = 2 * std::numbers::pi * i / (n > 0 ? n : 1);
  return {{float(std::cos(a) * CORE_RADIUS), float(std::sin(a) * CORE_RADIUS)},
          float(a - std::numbers::pi / 2)};
}

engine::Vector2 queue_slot(int index) {
  return {0, float(index) * QUEUE_PIN_SPACING};
}

Reward reward(int pins_attached, int target, int difficulty) {
  Reward r;
  if (target <= 0 || pins_attached <= 0) return r;
  // Pins beyond the target keep paying: 30 of 12 on difficulty 1 give 2.5 * 10 * 2 = 50 coins and
  // one pull.
  r.coins = double(pins_attached) / target * 10 * (difficulty + 1);
  r.pulls = int64_t(std::floor(r.coins / 50));
  return r;
}

engine::Dictionary default_record() {
  return engine::Dictionary{{"0", 0}, {"1", 0}, {"2", 0}};
}

double best_of(const engine::Dictionary& record, int difficulty) {
  const engine::Variant v = record.get(std::to_string(difficulty));
  return v.is_number() ? v.as_float(0) : 0;
}

void set_best(engine::Dictionary& record, int difficulty, int64_t pins) {
  record[std::to_string(difficulty)] = pins;
}

}  // namespace app::coreball
