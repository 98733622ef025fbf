// The Arrow score and reward tables.
#include "game/g_arrow/arrow_score.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// Moves give up to 65 points and time up to 35, each falling in inverse proportion once past its
// full-mark value. Easy gets 100 at 12 moves and 90 s; twice both, 24 and 180, halves each part to
// 32.5 + 17.5 = 50.
TEST(ArrowScoreTest, ScoresFromMovesAndTime) {
  struct Case {
    engine::Ref<Difficulty> difficulty;
    int64_t moves;
    double time;
    int score;
  };
  const Case cases[] = {
      {Difficulty::EASY, 12, 90, 100},
      {Difficulty::MODERATE, 48, 180, 68},  // 67.5 rounds up
      {Difficulty::HARD, 40, 600, 83},      // 82.5 rounds up
      {Difficulty::EASY, 0, 0, 100},        // zero moves and no time count as one each
      {Difficulty::EASY, 1, 0.2, 100},
      {Difficulty::HARD, 400, 3000, 10},  // 6.5 + 3.5
      {Difficulty::MODERATE, 1000000, 1e9, 0},
      {Difficulty::EASY, 24, 180, 50},  // 32.5 + 17.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty->name << " " << c.moves << " " << c.time);
    EXPECT_EQ(ArrowScore::calculate(c.difficulty, c.moves, c.time), c.score);
  }
}

// The bands start at 90, 70 and 40, with easy coins of 60, 40, 25 and 10. Moderate pays 1.25 times
// that and hard 1.5 times, with fractions dropped: 25 * 1.25 = 31.25 pays 31.
TEST(ArrowScoreTest, RewardsByBandAndDifficulty) {
  struct Case {
    engine::Ref<Difficulty> difficulty;
    int score;
    int64_t coins;
    int64_t pulls;
  };
  const Case cases[] = {
      {Difficulty::EASY, 95, 60, 0},     {Difficulty::EASY, 70, 40, 0},
      {Difficulty::EASY, 40, 25, 0},     {Difficulty::EASY, 39, 10, 0},
      {Difficulty::MODERATE, 95, 75, 0}, {Difficulty::MODERATE, 40, 31, 0},
      {Difficulty::MODERATE, 89, 50, 0}, {Difficulty::MODERATE, 0, 12, 0},
      {Difficulty::HARD, 95, 90, 1},     {Difficulty::HARD, 39, 15, 1},
      {Difficulty::HARD, 90, 90, 1},     {Difficulty::HARD, 69, 37, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty->name << " " << c.score);
    const engine::Dictionary r = ArrowScore::get_reward(c.score, c.difficulty);
    // The default of -1 makes a missing key fail, even where 0 is the expected amount.
    EXPECT_EQ(r.get("coin", -1).as_int(-1), c.coins);
    EXPECT_EQ(r.get("tcg", -1).as_int(-1), c.pulls);
  }
}

}  // namespace
}  // namespace app
