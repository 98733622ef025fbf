#pragma once
// The rules of Color Switch that need no scene: the column's layout, switcher colours, the
// camera that only rises, falling out and the reward.
#include <cstdint>
#include <optional>

#include "engine/util/random.h"

namespace app::cs_rules {

inline constexpr int COLOR_COUNT = 4;
inline constexpr float SEPARATION = 360;
inline constexpr int CAPACITY = 3;
// Of the way to the ball, per physics step.
inline constexpr float CAMERA_FOLLOW = 0.01f;

// The ball: one tap of IMPULSE lifts it JUMP_HEIGHT px under GRAVITY_SCALE × 980 px/s².
inline constexpr float BALL_RADIUS = 16;
inline constexpr float IMPULSE = 1000;
inline constexpr float JUMP_HEIGHT = 150;
inline constexpr float GRAVITY_SCALE = 2;
// v = impulse / mass and h = v² / 2g.
float ball_mass();

// A colour index 0..3 drawn again and again until it differs from `last`.
int draw_color(engine::Random& random, int last);

// Where one switcher-and-level pair goes, from the origin (the y at which it begins; the column
// grows towards smaller y).
struct PairLayout {
  float switcher_y = 0;
  float level_y = 0;      // the level's centre
  float next_origin = 0;  // separation above the level's upper edge
};
PairLayout layout_pair(float origin, float level_height, float separation = SEPARATION);

// The camera's new y when the ball is above the camera's highest point, else nothing.
std::optional<float> camera_step(float camera_y, float camera_height, float ball_y);

// Off the screen below the camera ends the game; off the top does not.
inline bool fell_out(float ball_y, float camera_y) {
  return ball_y > camera_y;
}

struct Reward {
  int64_t coin = 0;
  int64_t tcg = 0;
};
Reward reward_for(int64_t score);

}  // namespace app::cs_rules
