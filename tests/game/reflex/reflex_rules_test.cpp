// The reflex frame's countdown and reward arithmetic.
#include "game/reflex/reflex_rules.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The shrink that first reaches the floor, and that nothing goes below it afterwards.
int shrinks_to_floor(double start) {
  double w = start;
  int n = 0;
  while (w > ReflexRules::MIN_WAIT_TIME) {
    w = ReflexRules::next_wait_time(w, false);
    ++n;
    if (n > 10000) return -1;
  }
  for (int i = 0; i < 50; ++i) {
    w = ReflexRules::next_wait_time(w, false);
    if (w != ReflexRules::MIN_WAIT_TIME) return -2;
  }
  return n;
}

TEST(ReflexRulesTest, NormalModeReachesTheFloorAtItsShrinkAndStaysThere) {
  EXPECT_EQ(shrinks_to_floor(2.0), 299);
  EXPECT_EQ(shrinks_to_floor(5.0), 390);
  // One shrink before the floor the countdown is still above it.
  double w = 2.0;
  for (int i = 0; i < 298; ++i) w = ReflexRules::next_wait_time(w, false);
  EXPECT_GT(w, 0.1);
  EXPECT_DOUBLE_EQ(ReflexRules::next_wait_time(2.0, false), 1.98);
}

TEST(ReflexRulesTest, EndlessModeKeepsTheLength) {
  double w = 5.0;
  for (int i = 0; i < 500; ++i) w = ReflexRules::next_wait_time(w, true);
  EXPECT_DOUBLE_EQ(w, 5.0);
}

TEST(ReflexRulesTest, RewardsOfTheThreeFormulas) {
  struct Case {
    int64_t score, coin_div, tcg_div, fixed, coin, tcg;
  } cases[] = {
      {0, 5, 50, 0, 0, 0},      {4, 5, 50, 0, 0, 0},      {5, 5, 50, 0, 1, 0},
      {1249, 5, 50, 0, 249, 4}, {1250, 5, 50, 0, 250, 5}, {0, 25, 0, 1, 0, 1},
      {99, 25, 0, 1, 3, 1},     {49, 50, 20, 0, 0, 0},    {1000, 50, 20, 0, 20, 1},
      {-7, 5, 50, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto r = ReflexRules::reward(c.score, c.coin_div, c.tcg_div, c.fixed);
    EXPECT_EQ(r.coin, c.coin) << c.score << "/" << c.coin_div;
    EXPECT_EQ(r.tcg, c.tcg) << c.score << "/" << c.coin_div;
  }
}

}  // namespace
}  // namespace app
