// The pure rules of Bounce: the charge swing, the leap, the layout numbers, the combo and its
// bonuses, the combo label's look and the reward.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/g_bounce/bounce_rules.h"

namespace app::bounce_rules {
namespace {

Charge run(Charge c, double seconds, int steps) {
  for (int i = 0; i < steps; ++i) c = swing(c, seconds / steps);
  return c;
}

TEST(BounceRulesTest, AFullSwingTakesOneAndAHalfSecondsAndTurnsAtBothEnds) {
  // 1.5 s in frames reaches the top and turns down; a frame earlier it is still rising.
  const Charge early = run({}, 1.5 - 1.0 / 60, 89);
  EXPECT_LT(early.value, 100);
  EXPECT_EQ(early.direction, 1);
  const Charge top = run({}, 1.5, 90);
  EXPECT_EQ(top, (Charge{100, -1}));
  // Back down to 0 after another 1.5 s, then up again.
  const Charge bottom = run(top, 1.5, 90);
  EXPECT_EQ(bottom, (Charge{0, 1}));
  EXPECT_NEAR(swing(bottom, 0.75).value, 50, 0.01);
  // One long step overshooting either end is clamped.
  EXPECT_EQ(swing({90, 1}, 10), (Charge{100, -1}));
  EXPECT_EQ(swing({10, -1}, 10), (Charge{0, 1}));
}

TEST(BounceRulesTest, TheLeapIsSixtyDegreesForwardScaledByPower) {
  struct Case {
    double power;
    float vx, vy;
  } cases[] = {{0, 0, 0}, {0.5, 200, -346.41f}, {1, 400, -692.82f}};
  for (const Case& c : cases) {
    const engine::Vector2 v = jump_velocity(c.power);
    EXPECT_NEAR(v.x, c.vx, 0.01) << c.power;
    EXPECT_NEAR(v.y, c.vy, 0.01) << c.power;
  }
}

TEST(BounceRulesTest, RangesByDifficultyAndTheirDraws) {
  struct Case {
    int difficulty;
    float w0, w1, g0, g1;
  } cases[] = {{0, 110, 150, 120, 200},
               {1, 80, 120, 160, 260},
               {2, 50, 80, 220, 320},
               {7, 80, 120, 160, 260}};  // unknown: moderate
  for (const Case& c : cases) {
    const PillarRanges r = ranges_for(c.difficulty);
    EXPECT_EQ(r.width.min, c.w0);
    EXPECT_EQ(r.width.max, c.w1);
    EXPECT_EQ(r.gap.min, c.g0);
    EXPECT_EQ(r.gap.max, c.g1);
  }
  EXPECT_FLOAT_EQ(draw({50, 80}, 0), 50);
  EXPECT_FLOAT_EQ(draw({50, 80}, 0.5), 65);
}

TEST(BounceRulesTest, LayoutFromEdgeToCentreAndRecyclingOffScreen) {
  EXPECT_FLOAT_EQ(start_y(1280), 882);
  // The gap runs from this pillar's right edge to the next one's centre.
  EXPECT_FLOAT_EQ(next_centre(200, 100, 150), 400);
  // A recycled pillar goes a gap beyond the field's end or the screen's, whichever is further.
  EXPECT_FLOAT_EQ(recycled_centre(2000, 500, 720, 100), 2100);
  EXPECT_FLOAT_EQ(recycled_centre(1000, 500, 720, 100), 1320);
}

TEST(BounceRulesTest, NearestCentreTakesTheOlderOnATie) {
  const std::vector<float> centres = {100, 300, 500};
  EXPECT_EQ(nearest_index(centres, 90), 0);
  EXPECT_EQ(nearest_index(centres, 200), 0);  // tie
  EXPECT_EQ(nearest_index(centres, 201), 1);
  EXPECT_EQ(nearest_index(centres, 9000), 2);
  EXPECT_EQ(nearest_index({}, 0), -1);
}

TEST(BounceRulesTest, ComboIsTheIndicesAdvancedAndScoresSquared) {
  struct Case {
    bool both;
    int from, to, combo;
    int64_t points;
  } cases[] = {
      {true, 3, 3, 0, 0},    // back on the same pillar
      {true, 3, 4, 1, 10},   // one ahead
      {true, 3, 5, 2, 40},   // one skipped
      {true, 0, 7, 7, 490},  // far
      {true, 5, 4, 0, 0},    // backwards
      {true, -1, 4, 0, 0},   // the jump began off the field
      {false, 3, 4, 0, 0},   // a pillar missing
  };
  for (const Case& c : cases) {
    const int combo = combo_of(c.both, c.from, c.to);
    EXPECT_EQ(combo, c.combo) << c.from << "->" << c.to;
    EXPECT_EQ(combo_points(combo), c.points);
  }
}

TEST(BounceRulesTest, DistanceAndQuickBonuses) {
  EXPECT_EQ(distance_bonus(200, 200), 0);
  EXPECT_EQ(distance_bonus(239.9f, 200), 3);
  EXPECT_EQ(distance_bonus(100, 200), 0);  // never negative
  struct Case {
    std::optional<double> t;
    int bonus;
  } cases[] = {{0.0, 11},        {0.2, 7}, {0.25, 6}, {0.49, 1},
               {0.5 - 1e-12, 0}, {0.5, 0}, {3.0, 0},  {std::nullopt, 0}};
  for (const Case& c : cases) EXPECT_EQ(quick_bonus(c.t), c.bonus) << c.t.value_or(-1);
}

TEST(BounceRulesTest, ComboLabelGrowsWithTheComboUpToAFixedScaleAndTurnsRed) {
  EXPECT_FLOAT_EQ(combo_scale(1), 1.04f);
  EXPECT_FLOAT_EQ(combo_scale(7), 2.96f);
  EXPECT_FLOAT_EQ(combo_scale(8), 3.5f);
  EXPECT_FLOAT_EQ(combo_scale(30), 3.5f);
  const engine::Color base{0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(combo_color(base, 1), base);
  EXPECT_EQ(combo_color(base, 6), COMBO_RED);
  EXPECT_EQ(combo_color(base, 7), COMBO_RED);
  const engine::Color half = combo_color(base, 3);  // two fifths of the way
  EXPECT_NEAR(half.r, 0.2f + 0.8f * 0.4f, 1e-5);
  EXPECT_NEAR(half.g, 0.4f - 0.25f * 0.4f, 1e-5);
}

TEST(BounceRulesTest, RewardByDifficultyMultiplier) {
  struct Case {
    int difficulty;
    int64_t score, coin, tcg;
  } cases[] = {{2, 1000, 30, 1}, {1, 130, 3, 0}, {0, 130, 2, 0},
               {0, 49, 0, 0},    {2, 0, 0, 0},   {1, 1600, 40, 2}};
  for (const Case& c : cases) {
    const Reward r = reward_for(c.difficulty, c.score);
    EXPECT_EQ(r.coin, c.coin) << c.difficulty << " " << c.score;
    EXPECT_EQ(r.tcg, c.tcg) << c.difficulty << " " << c.score;
  }
}

}  // namespace
}  // namespace app::bounce_rules
