// Spin Around's angles, thresholds, judgement, throw and reward.
#include "game/g_spin_around/sa_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace app {
namespace {

// Feeds fixed numbers to SaRules' static functions and samples the random throw over many seeds.
// Directions go in as radians; thresholds, judged angles and throws are in degrees.
constexpr double kPi = 3.14159265358979323846;
double rad(double deg) {
  return deg * kPi / 180.0;
}

TEST(SaRulesTest, AngleBetweenDirectionsWrapsRoundTheCircle) {
  struct Case {
    // Gaps fold into 0 to 180: -170 and 170 differ by 340 but give 20.
    double a, b, deg;
  } cases[] = {
      {0, 0, 0},     {rad(10), rad(-10), 20}, {rad(350), rad(10), 20}, {rad(-170), rad(170), 20},
      {0, kPi, 180}, {rad(720 + 30), 0, 30},  {rad(-725), rad(5), 10},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SaRules::angle_between_deg(c.a, c.b), c.deg, 1e-9) << c.a << " " << c.b;
}

TEST(SaRulesTest, ThresholdsComeFromTheZoneAndHandSizes) {
  // Half the summed sizes over the distance: (86 + 14) / 2 = 50 against 50 is atan(1), 45 degrees.
  // Distance 0 gives 0, not 90.
  EXPECT_NEAR(SaRules::threshold_deg(86, 14, 50), 45.0, 1e-9);
  EXPECT_NEAR(SaRules::threshold_deg(110, 14, 290), std::atan(62.0 / 290) * 180 / kPi, 1e-12);
  EXPECT_EQ(SaRules::threshold_deg(10, 10, 0), 0);
}

TEST(SaRulesTest, AnAngleOnAThresholdCountsAsInside) {
  using H = SaRules::Hit;
  const double t = 12.0, c = 4.0;
  EXPECT_EQ(SaRules::judge(t, t, c), H::NORMAL);
  // The next double above the bound already falls outside, so the comparison is pinned with no
  // tolerance.
  EXPECT_EQ(SaRules::judge(std::nextafter(t, 99.0), t, c), H::NONE);
  EXPECT_EQ(SaRules::judge(c, t, c), H::CENTER);
  EXPECT_EQ(SaRules::judge(std::nextafter(c, 99.0), t, c), H::NORMAL);
  EXPECT_EQ(SaRules::judge(0, t, c), H::CENTER);
  EXPECT_EQ(SaRules::judge(180, t, c), H::NONE);
}

TEST(SaRulesTest, AThrowLandsFortyFiveToOneEightyDegreesAwayEitherWay) {
  int left = 0, right = 0, near_min = 0, near_max = 0;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    engine::Random random(seed);
    for (int i = 0; i < 50; ++i) {
      const double d = SaRules::throw_delta_deg(random);
      ASSERT_GE(std::fabs(d), 45.0) << seed;
      ASSERT_LE(std::fabs(d), 180.0) << seed;
      (d < 0 ? left : right)++;
      // An even spread over the 135-degree range would put about 370 of the 10000 throws in each
      // 5-degree end band.
      near_min += std::fabs(d) < 50;
      near_max += std::fabs(d) > 175;
    }
  }
  EXPECT_GT(left, 4000);
  EXPECT_GT(right, 4000);
  EXPECT_GT(near_min, 100);
  EXPECT_GT(near_max, 100);
}

TEST(SaRulesTest, EveryGamePaysOneCardPull) {
  for (int64_t s : {0, 24, 25, 1000}) {
    EXPECT_EQ(SaRules::reward(s).tcg, 1);
    EXPECT_EQ(SaRules::reward(s).coin, s / 25);
  }
}

}  // namespace
}  // namespace app
