/*
 * Does the game's angle arithmetic: rotations come in as radians, while results and thresholds are
 * in degrees.
 */
#include "game/g_spin_around/sa_rules.h"

#include <cmath>

namespace app {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

double SaRules::angle_between_deg(double a, double b) {
  // Drops whole turns, then takes the shorter way round: directions at 350 and 10 degrees differ
  // by 340, which becomes 20.
  double d = std::fmod(std::fabs(a - b), 2 * kPi);
  if (d > kPi) d = 2 * kPi - d;
  return d * 180.0 / kPi;
}

double SaRules::threshold_deg(double zone_width, double hand_width, double zone_height) {
  if (zone_height <= 0) return 0;
  return std::atan(((zone_width + hand_width) / 2) / zone_height) * 180.0 / kPi;
}

SaRules::Hit SaRules::judge(double theta, double target_threshold, double centre_threshold) {
  // The wider limit is tested first: with limits 12.5 and 4.5 an angle of 8 is NORMAL and 3 is
  // CENTER.
  if (theta > target_threshold) return Hit::NONE;
  if (theta > centre_threshold) return Hit::NORMAL;
  return Hit::CENTER;
}

double SaRules::throw_delta_deg(engine::Random& random, double min_delta) {
  const double bound = 180.0 - min_delta;
  double d = random.uniform(-bound, bound);
  // A draw of exactly 0 goes clockwise, so the throw never stays put.
  d += d < 0 ? -min_delta : min_delta;
  return d;
}

}  // namespace app
