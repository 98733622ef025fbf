#pragma once
// The rules of Bounce without physics or nodes: the charge swing, the leap, the pillar ranges
// and layout, the combo with its two bonuses, the combo label's look and the reward.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/math.h"

namespace app::bounce_rules {

constexpr double GRAVITY = 980;         // px/s², down
constexpr double MAX_JUMP_FORCE = 800;  // px/s at full charge
constexpr double JUMP_ANGLE_DEGREES = 60;
constexpr double MAX_CHARGE = 100;
constexpr double CHARGE_RATE = 66.67;  // per second: a full swing takes 1.5 s
constexpr float SCROLL_SPEED = 200;    // px/s, while the player is in the air
constexpr float DEATH_DEPTH = 200;     // below the visible height
constexpr float NO_VIEWPORT_WIDTH = 720;
constexpr float NO_VIEWPORT_HEIGHT = 1280;
constexpr double QUICK_WINDOW = 0.5;  // s
constexpr float MAX_COMBO_SCALE = 3.5f;

// The charge bar swings between 0 and 100 while the finger is down.
struct Charge {
  double value = 0;
  int direction = 1;
  bool operator==(const Charge&) const = default;
};
Charge swing(Charge charge, double delta);

// The leap at power 0..1: 60 degrees above the horizontal, forward (y grows downwards).
engine::Vector2 jump_velocity(double power);

struct Range {
  float min = 0, max = 0;
};
struct PillarRanges {
  Range width, gap;
};
// By Difficulty value (0 easy, 1 moderate, 2 hard; anything else moderate).
PillarRanges ranges_for(int difficulty);
// A value drawn uniformly from the range, given a unit draw in [0, 1).
inline float draw(Range r, double unit) {
  return float(r.min + (r.max - r.min) * unit);
}

// Where the player stands at the start (x 200, 80 % down less 142) and the pillars' top.
constexpr float START_X = 200;
constexpr engine::Vector2 PLAYER_SIZE{36, 64};
float start_y(float visible_height);

// The centre of the pillar after one at `x` of `width`: one gap beyond its right edge (the gap
// runs from an edge to a centre).
inline float next_centre(float x, float width, float gap) {
  return x + width / 2 + gap;
}
// The centre of a recycled pillar: a gap beyond the field's right end, and never on screen.
float recycled_centre(float newest_right, float player_x, float visible_width, float gap);

// The index of the centre nearest `x`, the first on a tie; -1 when there is none.
int nearest_index(std::span<const float> centres, float x);

// The pillars advanced by one leap; 0 without both pillars, from an unplaced one or backwards.
int combo_of(bool both_pillars, int from_index, int to_index);
inline int64_t combo_points(int combo) {
  return 10 * int64_t(combo) * combo;
}
// A point per 10 px travelled since the last advancing landing.
int distance_bonus(float x, float last_scoring_x);
// Up to 11 for charging soon after landing (t in seconds); none without a timed landing.
int quick_bonus(std::optional<double> t);

// The combo label: grown to this scale, blended this far from color_2 towards red.
float combo_scale(int combo);
float combo_red_weight(int combo);
constexpr engine::Color COMBO_RED{1.0f, 0.15f, 0.0f, 1.0f};
engine::Color combo_color(engine::Color base, int combo);

struct Reward {
  int64_t coin = 0, tcg = 0;
};
Reward reward_for(int difficulty, int64_t score);

}  // namespace app::bounce_rules
