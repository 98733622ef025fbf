/*
 * Pure calculations on a y axis that grows downwards; nothing is remembered between calls.
 */
#include "game/g_color_switch/cs_rules.h"

#include <cmath>

#include "engine/physics/physics_world.h"

namespace app::cs_rules {

float ball_mass() {
  // 2 × 1960 × 150 is 588000, its root about 767 px/s, so the mass is about 1.3.
  const double g = double(GRAVITY_SCALE) * engine::PhysicsWorld::kGravity;
  return float(double(IMPULSE) / std::sqrt(2 * g * double(JUMP_HEIGHT)));
}

int draw_color(engine::Random& random, int last) {
  int c = last;
  while (c == last) c = int(random.below(COLOR_COUNT));
  return c;
}

PairLayout layout_pair(float origin, float level_height, float separation) {
  // Origin 0, height 600 and separation 360 give switcher 0, level -660 (edges -360 and -960) and
  // next origin -1320.
  PairLayout p;
  p.switcher_y = origin;
  p.level_y = origin - separation - level_height / 2;
  p.next_origin = origin - 2 * separation - level_height;
  return p;
}

std::optional<float> camera_step(float camera_y, float camera_height, float ball_y) {
  if (!(ball_y < camera_height)) return std::nullopt;
  const float y = camera_y + (ball_y - camera_y) * CAMERA_FOLLOW;
  // Never down, also when the camera stood above its recorded height.
  return y < camera_y ? y : camera_y;
}

Reward reward_for(int64_t score) {
  if (score < 0) score = 0;
  return {3 * score, score / 100};
}

}  // namespace app::cs_rules
