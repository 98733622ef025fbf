// Coreball's rules: the tables, where the starting and queued pins stand, the reward and the
// record.
#include "game/g_coreball/coreball_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace app::coreball {
namespace {

TEST(CoreballRulesTest, LevelsByDifficultyAndAnUnknownOneIsModerate) {
  struct Case {
    engine::Variant value;
    int difficulty, target, starting;
    double speed;
  };
  // The last two cases test the fallback: 7 is outside the table and "hard" is a string, and both
  // give difficulty 1. A string is not matched against difficulty names, or "hard" would give 2.
  for (const Case& c : {Case{0, 0, 12, 2, 1.0}, Case{1, 1, 16, 3, 1.5}, Case{2, 2, 20, 4, 2.0},
                        Case{7, 1, 16, 3, 1.5}, Case{"hard", 1, 16, 3, 1.5}}) {
    const int d = difficulty_of(c.value);
    EXPECT_EQ(d, c.difficulty);
    const Level l = level_of(d);
    EXPECT_EQ(l.target, c.target);
    EXPECT_EQ(l.starting_pins, c.starting);
    EXPECT_DOUBLE_EQ(l.core_speed, c.speed);
  }
}

TEST(CoreballRulesTest, StartingPinsStandEvenlyOnTheCircleTurnedTowardsTheCore) {
  for (int n : {2, 3, 4}) {
    for (int i = 0; i < n; ++i) {
      const Placement p = starting_pin(i, n);
      // Pin i of n stands at i/n of a full turn from the positive x axis. For i = 1 and n = 2 the
      // angle is pi, so the pin is at (-240, 0) with rotation pi / 2.
      const double a = 2 * std::numbers::pi * i / n;
      EXPECT_NEAR(p.position.length(), 240, 1e-3);
      EXPECT_NEAR(p.position.x, 240 * std::cos(a), 1e-3);
      EXPECT_NEAR(p.position.y, 240 * std::sin(a), 1e-3);
      EXPECT_NEAR(p.rotation, a - std::numbers::pi / 2, 1e-6);
    }
  }
  // A quarter turn is straight below the core: upright, like a pin arriving from the queue.
  const Placement below = starting_pin(1, 4);
  EXPECT_NEAR(below.position.x, 0, 1e-3);
  EXPECT_NEAR(below.rotation, 0, 1e-6);
  EXPECT_EQ(queue_slot(0), engine::Vector2(0, 0));
  EXPECT_EQ(queue_slot(3), engine::Vector2(0, 150));
}

TEST(CoreballRulesTest, TheRewardCountsEveryPinAgainstTheTarget) {
  struct Case {
    int pins, target, difficulty;
    double coins;
    int64_t pulls;
  };
  // Coins are pins / target times a rate: 10 at difficulty 0 (15 / 12 gives 12.5) and 30 at
  // difficulty 2 (34 / 20 gives 51, enough for one pull). A target of 0 must give zero coins
  // instead of a division by zero.
  for (const Case& c : {Case{15, 12, 0, 12.5, 0}, Case{12, 12, 0, 10, 0}, Case{20, 20, 2, 30, 0},
                        Case{34, 20, 2, 51, 1}, Case{0, 16, 1, 0, 0}, Case{5, 0, 1, 0, 0}}) {
    const Reward r = reward(c.pins, c.target, c.difficulty);
    EXPECT_DOUBLE_EQ(r.coins, c.coins) << c.pins << "/" << c.target;
    EXPECT_EQ(r.pulls, c.pulls) << c.pins << "/" << c.target;
  }
}

TEST(CoreballRulesTest, TheRecordReadsZeroForWhatItLacksOrCannotRead) {
  engine::Dictionary record = default_record();
  EXPECT_EQ(record.size(), 3u);
  for (int d = 0; d < 3; ++d) EXPECT_EQ(best_of(record, d), 0);
  set_best(record, 2, 34);
  EXPECT_EQ(best_of(record, 2), 34);
  // The key is the difficulty written as a string, so the later edits to "1" and "0" reach the
  // entries that best_of reads.
  EXPECT_EQ(record.get("2").as_int(0), 34);
  record["1"] = "many";
  EXPECT_EQ(best_of(record, 1), 0);
  record.erase("0");
  EXPECT_EQ(best_of(record, 0), 0);
  record["0"] = 7.0;  // a stored real reads as the number it holds
  EXPECT_EQ(best_of(record, 0), 7);
}

}  // namespace
}  // namespace app::coreball
