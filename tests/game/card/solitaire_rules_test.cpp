/*
 * Checks the solitaires' shared rules as plain functions on values, without starting an app.
 * Scoring is a chain: a board score and a time give the final score, which then gives the coins
 * and is compared with the record. For a dragged card, the column candidates and overlap areas
 * narrow down to one drop target. Ties and empty input are tested throughout, since they decide
 * where a card lands.
 */
#include "game/card/solitaire_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace app::solitaire {
namespace {

using card::CardId;
using card::Rank;
using card::Suit;

// In order: the time per difficulty up to which the bonus is full, the time after which it is
// gone, the points per coin step, the coins per step, and the tenths added per difficulty level.
const Tables kKlondike{{180, 270, 360}, {540, 810, 1080}, 100, 5, 5};
const Tables kFreeCell{{60, 120, 180}, {300, 600, 900}, 100, 5, 2};
const Tables kSpider{{60, 120, 180}, {300, 600, 900}, 1000, 25, 2};

struct ScoreCase {
  const char* name;
  const Tables* tables;
  int difficulty;
  int64_t board;
  double time;
  int64_t final_score;
  int64_t coins;
};

TEST(SolitaireRulesTest, FinalScoreAndCoins) {
  // The bonus falls evenly between the two times. Klondike moderate at 540 is halfway from 270 to
  // 810, so 450 × 1.5 = 675; that is 6 whole hundreds, and 6 × 5 × 1.5 = 45 coins. Steps are cut
  // towards zero: -240 gives -2 steps and -10 coins, where rounding down would give -15.
  const ScoreCase cases[] = {
      {"Klondike moderate, half the bonus", &kKlondike, 1, 450, 540, 675, 45},
      {"Klondike hard, within the minimum time", &kKlondike, 2, 430, 300, 860, 80},
      {"Spider easy", &kSpider, 0, 1100, 200, 1558, 25},
      {"after the maximum time, no bonus", &kKlondike, 0, 300, 5000, 300, 15},
      {"final below 100, no coins", &kKlondike, 2, 49, 0, 98, 0},
      {"Spider final below 1000, no coins", &kSpider, 2, 499, 0, 998, 0},
      {"negative board score", &kKlondike, 0, -120, 0, -240, -10},
      // In doubles 9 × 5 × (1 + 2 × 0.2) is 62.999…, which would cut to 62.
      {"FreeCell hard, final 950", &kFreeCell, 2, 475, 0, 950, 63},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t f = final_score(c.board, c.time, *c.tables, c.difficulty);
    EXPECT_EQ(f, c.final_score);
    EXPECT_EQ(reward_coins(f, *c.tables, c.difficulty), c.coins);
  }
}

TEST(SolitaireRulesTest, OnlyAWinStrictlyAboveTheBestRaisesTheRecord) {
  EXPECT_TRUE(raises_record(true, 676, 675.0));
  EXPECT_FALSE(raises_record(true, 675, 675.0));
  EXPECT_FALSE(raises_record(false, 9999, 675.0));
  EXPECT_TRUE(raises_record(true, 1, 0.0));
}

TEST(SolitaireRulesTest, TimeText) {
  EXPECT_EQ(time_text(0), "00:00");
  // Seconds are cut, not rounded, and minutes run past 59 because there is no hours part.
  EXPECT_EQ(time_text(59.99), "00:59");
  EXPECT_EQ(time_text(3665), "61:05");
  EXPECT_EQ(time_text(6000 * 60 + 1), "6000:01");
  EXPECT_EQ(time_text(-4), "00:00");
}

TEST(SolitaireRulesTest, EnabledRunWalksDownWhileThePairsHold) {
  // Klondike's rule: face up, one rank higher, the other colour.
  const PairRule klondike = [](const CardId& lower, const CardId& upper) {
    // lower is the card underneath, so it has the higher rank.
    return lower.face_up && upper.face_up && int(lower.rank) == int(upper.rank) + 1 &&
           other_colour(lower.suit, upper.suit);
  };
  const std::vector<CardId> column{{Suit::SPADES, Rank::NINE, false},
                                   {Suit::HEARTS, Rank::KING, true},
                                   {Suit::CLUBS, Rank::QUEEN, true},
                                   {Suit::DIAMONDS, Rank::JACK, true},
                                   {Suit::HEARTS, Rank::TEN, true}};
  // 10♥ on J♦: both red, only the top card is enabled.
  EXPECT_EQ(enabled_run_length(column, klondike), 1);
  // J♦ on Q♣ on K♥ holds; the face-down 9♠ breaks the run.
  EXPECT_EQ(enabled_run_length(std::span(column).first(4), klondike), 3);
  EXPECT_EQ(enabled_run_length({}, klondike), 0);
  // The rule is asked only about pairs, so a lone card counts as a run of 1 even though this one
  // is face down.
  EXPECT_EQ(enabled_run_length(std::span(column).first(1), klondike), 1);
  EXPECT_FALSE(other_colour(Suit::NONE, Suit::HEARTS));
  EXPECT_FALSE(other_colour(Suit::SPADES, Suit::CLUBS));
  EXPECT_TRUE(other_colour(Suit::DIAMONDS, Suit::CLUBS));
}

TEST(SolitaireRulesTest, CandidatesAreTheColumnsEitherSideThatExist) {
  // Columns are 100 apart. At 590 the card lies between 5 and 6. At -30 just column 0 exists, and
  // a single candidate is reported as left.
  struct Case {
    float x;
    int left, right;
  } cases[] = {{0, 0, -1},   {50, 0, 1},   {100, 1, -1}, {-30, 0, -1}, {-130, -1, -1},
               {650, 6, -1}, {601, 6, -1}, {590, 5, 6},  {800, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const Candidates got = candidates(c.x, 0, 100, 7);
    EXPECT_EQ(got.left, c.left);
    EXPECT_EQ(got.right, c.right);
  }
  // A zero column distance must give no candidate instead of a division by zero.
  EXPECT_EQ(candidates(10, 0, 0, 7).left, -1);
}

TEST(SolitaireRulesTest, TargetByOverlap) {
  EXPECT_EQ(overlap_area({0, 0, 10, 10}, {5, 5, 10, 10}), 25);
  // Rectangles that merely touch do not overlap.
  EXPECT_EQ(overlap_area({0, 0, 10, 10}, {10, 0, 10, 10}), 0);
  // Left on a tie, none for no overlap.
  EXPECT_EQ(pick({2, 30}, {3, 30}).index, 2);
  EXPECT_EQ(pick({2, 30}, {3, 31}).index, 3);
  EXPECT_FALSE(pick({2, 0}, {3, 0}));
  // Column, then foundation, then cell, each later one only with a strictly larger area.
  auto target = choose_target({1, 40}, {0, 40}, {});
  ASSERT_TRUE(target);
  EXPECT_EQ(target->kind, TargetKind::COLUMN);
  // The foundation's 41 beats the column's 40; the cell's equal 41 does not beat the foundation.
  target = choose_target({1, 40}, {0, 41}, {2, 41});
  ASSERT_TRUE(target);
  EXPECT_EQ(target->kind, TargetKind::FOUNDATION);
  target = choose_target({}, {}, {3, 5});
  ASSERT_TRUE(target);
  EXPECT_EQ(target->kind, TargetKind::CELL);
  EXPECT_EQ(target->index, 3);
  EXPECT_FALSE(choose_target({}, {}, {}));
}

}  // namespace
}  // namespace app::solitaire
