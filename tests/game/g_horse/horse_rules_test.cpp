// Horse's queue of lit buttons, their flags, the tune's position, the ground's wrap and the
// reward.
#include "game/g_horse/horse_rules.h"

#include <gtest/gtest.h>

#include <set>

namespace app {
namespace {

using R = HorseRules;

TEST(HorseRulesTest, TheQueueHoldsTwoButtonsAndMovesOnByOne) {
  engine::Random random(7);
  R::Queue q = R::first_targets(random);
  ASSERT_EQ(q.size(), 2u);
  std::set<int> seen;
  bool repeat = false;
  for (int i = 0; i < 400; ++i) {
    const int next = q[1];
    R::move_on(q, random);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0], next);  // the next target becomes the current one
    ASSERT_GE(q[1], 0);
    ASSERT_LT(q[1], R::BUTTON_COUNT);
    seen.insert(q[1]);
    repeat = repeat || q[0] == q[1];
  }
  // Only values from 0 to 3 got this far, so four different ones mean that every button was drawn.
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(repeat);  // repeats are allowed
}

// Each queue place sets its flag at its button's index. Flags are combined, not overwritten: with
// {2, 2} button 2 carries both.
TEST(HorseRulesTest, HintsCarryTheFlagOfEveryPlace) {
  struct Case {
    R::Queue q;
    R::Hints h;
  } cases[] = {
      {{0, 3}, {R::CURR, 0, 0, R::NEXT}},
      {{2, 2}, {0, 0, R::CURR | R::NEXT, 0}},
      {{1, 0}, {R::NEXT, R::CURR, 0, 0}},
      {{}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(R::hints(c.q), c.h);
}

// The index goes up by one modulo the length, 23 + 1 = 24 giving 0; a length of 0 needs its own
// answer, as there is no remainder by zero.
TEST(HorseRulesTest, TheTuneWrapsAndAnEmptyTuneStaysAtZero) {
  EXPECT_EQ(R::next_audio_index(0, 24), 1u);
  EXPECT_EQ(R::next_audio_index(23, 24), 0u);
  EXPECT_EQ(R::next_audio_index(0, 1), 0u);
  EXPECT_EQ(R::next_audio_index(0, 0), 0u);
  EXPECT_EQ(R::next_audio_index(5, 0), 0u);
}

// The limit itself, -2 * 396 = -792, does not wrap. Past it the tile moves by the whole row, 6 *
// 396 = 2376, so -792.5 becomes 1583.5 and the spacing stays even.
TEST(HorseRulesTest, TilesWrapOnlyBelowTwiceTheTileWidth) {
  float x = -792.0f;
  EXPECT_FALSE(R::wrap_tile(x, 6));
  EXPECT_FLOAT_EQ(x, -792.0f);
  x = -792.5f;
  EXPECT_TRUE(R::wrap_tile(x, 6));
  EXPECT_FLOAT_EQ(x, -792.5f + 396.0f * 6);
  x = 100;
  EXPECT_FALSE(R::wrap_tile(x, 6));
}

// Both divisions cut down: 249 gives 49 coins and no pull, 250 gives 50 and one.
TEST(HorseRulesTest, RewardIsAFifthOfTheScoreAndACardPullPerFiftyCoins) {
  EXPECT_EQ(R::reward(4).coin, 0);
  EXPECT_EQ(R::reward(9).coin, 1);
  EXPECT_EQ(R::reward(249).tcg, 0);
  EXPECT_EQ(R::reward(250).tcg, 1);
  EXPECT_EQ(R::reward(250).coin, 50);
}

}  // namespace
}  // namespace app
