/*
 * Computes the numbers behind Bounce from arguments and constants alone, keeping no state between
 * calls. The player feeds its charge through swing() each frame and turns the released power into
 * a velocity with jump_velocity(); the other functions cover layout, scoring, label and reward.
 */
#include "game/g_bounce/bounce_rules.h"

#include <algorithm>
#include <cmath>

namespace app::bounce_rules {

// Overshoot is cut off, not reflected: 99 rising for 0.1 s would reach 105.667, so it becomes 100
// and turns downwards.
Charge swing(Charge c, double delta) {
  c.value += CHARGE_RATE * c.direction * delta;
  if (c.value >= MAX_CHARGE) {
    c.value = MAX_CHARGE;
    c.direction = -1;
  } else if (c.value <= 0) {
    c.value = 0;
    c.direction = 1;
  }
  return c;
}

// Full power gives about 400 px/s forward and 693 px/s up.
engine::Vector2 jump_velocity(double power) {
  const double a = JUMP_ANGLE_DEGREES * M_PI / 180.0;
  return {float(std::cos(a) * MAX_JUMP_FORCE * power),
          float(-std::sin(a) * MAX_JUMP_FORCE * power)};
}

PillarRanges ranges_for(int difficulty) {
  switch (difficulty) {
    case 0:
      return {{110, 150}, {120, 200}};
    case 2:
      return {{50, 80}, {220, 320}};
    default:
      return {{80, 120}, {160, 260}};
  }
}

float start_y(float visible_height) {
  return visible_height * 0.8f - 142;
}

float recycled_centre(float newest_right, float player_x, float visible_width, float gap) {
  // With the newest edge at 900, the player at 200, a width of 720 and a gap of 100, the centre is
  // 1020.
  return std::max(newest_right, player_x + visible_width) + gap;
}

int nearest_index(std::span<const float> centres, float x) {
  int best = -1;
  float best_d = 0;
  for (size_t i = 0; i < centres.size(); ++i) {
    const float d = std::abs(centres[i] - x);
    // The strict comparison keeps the earlier index on a tie.
    if (best < 0 || d < best_d) {
      best = int(i);
      best_d = d;
    }
  }
  return best;
}

int combo_of(bool both_pillars, int from_index, int to_index) {
  if (!both_pillars || from_index < 0 || to_index < from_index) return 0;
  // From pillar 3 to 5 is a combo of 2; landing on the same pillar gives 0.
  return to_index - from_index;
}

int distance_bonus(float x, float last_scoring_x) {
  // 37 px gives 3 points, and moving backwards gives 0.
  return int(std::floor(std::max(0.0f, x - last_scoring_x) / 10));
}

int quick_bonus(std::optional<double> t) {
  // Times are sums of frame steps: the tolerance keeps 0.5 s at 0 and 0.2 s at 7 where the sum
  // lands a hair off.
  constexpr double kTolerance = 1e-9;
  if (!t || *t >= QUICK_WINDOW - kTolerance) return 0;
  const double elapsed = std::max(0.0, *t);
  // At 0.2 s this is 6 + 1 = 7 and at 0 s it is 10 + 1 = 11. A negative time counts as 0.
  return int(std::floor((QUICK_WINDOW - elapsed) / QUICK_WINDOW * 10 + kTolerance)) + 1;
}

float combo_scale(int combo) {
  // A combo of 5 doubles the label; the cap takes hold from 8.
  return std::min(1.0f + float(combo) * float(combo) * 0.04f, MAX_COMBO_SCALE);
}

float combo_red_weight(int combo) {
  // No red at a combo of 1 or less, full red from 6.
  return std::clamp(float(combo - 1) / 5.0f, 0.0f, 1.0f);
}

engine::Color combo_color(engine::Color base, int combo) {
  return base.lerp(COMBO_RED, combo_red_weight(combo));
}

Reward reward_for(int difficulty, int64_t score) {
  const double multiplier = difficulty == 0 ? 1.0 : difficulty == 2 ? 1.5 : 1.25;
  // A score of 1000 on hard gives 20 * 1.5 = 30 coins and, by integer division, 1 tcg. Negative
  // scores count as 0.
  const auto coin = int64_t(std::floor(double(std::max<int64_t>(score, 0)) / 50.0 * multiplier));
  return {coin, coin / 20};
}

}  // namespace app::bounce_rules
