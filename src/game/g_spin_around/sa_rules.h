#pragma once
// Spin Around's plain rules: the angle between two pointing directions, the thresholds from the
// scene's sizes, the judgement of a tap, the throw of the target and the reward. No SDL.
#include <cstdint>

#include "engine/util/random.h"
#include "game/reflex/reflex_rules.h"

namespace app {

struct SaRules {
  enum class Hit { NONE = 0, NORMAL = 1, CENTER = 2 };

  // The absolute angle, in degrees from 0 to 180, between the directions of two rotations (in
  // radians; rotation 0 points up and the rotation grows clockwise).
  static double angle_between_deg(double a, double b);
  // The angle, in degrees, whose tangent is ((zone_width + hand_width) / 2) / zone_height: how
  // far from a zone's middle the hand still touches it.
  static double threshold_deg(double zone_width, double hand_width, double zone_height);
  // An angle equal to a threshold counts as inside it.
  static Hit judge(double theta_deg, double target_threshold, double centre_threshold);
  // The turn of a throw, in degrees: uniform over [-(180 - min_delta), 180 - min_delta], then
  // moved away from 0 by min_delta, so it lies between min_delta and 180 either way.
  static double throw_delta_deg(engine::Random& random, double min_delta = 45.0);
  // coin = floor(score / 25); one card pull whatever the score.
  static ReflexRules::Reward reward(int64_t score) { return ReflexRules::reward(score, 25, 0, 1); }
};

}  // namespace app
