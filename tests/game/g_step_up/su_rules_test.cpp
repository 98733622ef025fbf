// Step Up's next column, step queue and reward.
#include "game/g_step_up/su_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace app {
namespace {

// Pins down how Step Up picks columns, queues steps and pays out. Column choice is checked twice,
// first with the bits given by hand and then as a long random chain where each result is the next
// input.
TEST(SuRulesTest, TheNextColumnTurnsBackAtTheEdgesAndOtherwiseFollowsTheBit) {
  // At 6 and -6 the bit is ignored and the step goes inward, as it does from 7, outside the width.
  // From 3, bits of 2 give 4: the low bit, 0, decides.
  struct Case {
    int top;
    uint64_t bits;
    int next;
  } cases[] = {
      {0, 0, 1}, {0, 1, -1},  {5, 0, 6},   {5, 1, 4}, {-5, 1, -6}, {6, 0, 5},
      {6, 1, 5}, {-6, 0, -5}, {-6, 1, -5}, {7, 0, 6}, {3, 2, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SuRules::next_column(c.top, 6, c.bits), c.next) << c.top << " " << c.bits;
}

TEST(SuRulesTest, AChainStaysWithinTheWidthOneColumnAtATime) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    engine::Random random(seed);
    int col = 0, lo = 0, hi = 0;
    for (int i = 0; i < 2000; ++i) {
      const int next = SuRules::next_column(col, 6, random);
      ASSERT_EQ(std::abs(next - col), 1);
      ASSERT_LE(std::abs(next), 6);
      col = next;
      lo = std::min(lo, col);
      hi = std::max(hi, col);
    }
    EXPECT_EQ(hi - lo > 4, true) << seed;
  }
}

TEST(SuRulesTest, TheQueueStartsItsWorkerOnlyForTheFirstRequest) {
  SuStepQueue q;
  // push returns true when the queue was empty, the cue to start the worker; clear brings that
  // state back.
  EXPECT_TRUE(q.push(SuRules::LEFT));
  EXPECT_FALSE(q.push(SuRules::RIGHT));
  EXPECT_FALSE(q.push(SuRules::RIGHT));
  EXPECT_EQ(q.size(), 3u);
  EXPECT_EQ(q.front(), SuRules::LEFT);
  q.pop();
  EXPECT_EQ(q.front(), SuRules::RIGHT);
  q.clear();
  EXPECT_TRUE(q.empty());
  EXPECT_TRUE(q.push(SuRules::RIGHT));
}

TEST(SuRulesTest, RewardIsAFiftiethOfTheScoreAndACardPullPerTwentyCoins) {
  EXPECT_EQ(SuRules::reward(49).coin, 0);
  EXPECT_EQ(SuRules::reward(50).coin, 1);
  // 999 pays 19 coins, one short of a pull.
  EXPECT_EQ(SuRules::reward(999).tcg, 0);
  EXPECT_EQ(SuRules::reward(1000).tcg, 1);
  EXPECT_EQ(SuRules::reward(1000).coin, 20);
}

}  // namespace
}  // namespace app
