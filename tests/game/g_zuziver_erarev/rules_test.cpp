/*
 * Pins the numbers behind the queue, draw, loss, timing and reward rules with tables of small
 * cases. The queue tests form a chain: a fresh queue has a known make-up, draws consume it three
 * entries at a time, and a queue that runs out is refilled in the middle of a draw. Fixed seeds
 * make each run repeatable. The other tests call functions that take their whole input as
 * arguments, so their cases can run in any order.
 */
#include "game/g_zuziver_erarev/sf_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace app {
namespace {

TEST(SfRulesTest, FreshQueuesHoldThreePerShelfAndHalfTheSlotsEmpty) {
  struct Case {
    int difficulty, size, empties;
  };
  // The sizes follow from the shelves: 9 shelves need 27 pieces and 13 empties, 40 in all; 12 need
  // 36 + 18 = 54; 15 need 45 + 22 = 67. The empties are half the pieces, rounded down.
  for (const Case c : {Case{0, 40, 13}, Case{1, 54, 18}, Case{2, 67, 22}}) {
    SCOPED_TRACE(c.difficulty);
    SfRules::Random rng(7);
    const int shelves = SfRules::shelf_count(c.difficulty);
    const auto q = SfRules::make_queue(shelves, SfRules::kind_count(c.difficulty),
                                       SfRules::EMPTY_SPAWN_RATIO, rng);
    EXPECT_EQ(int(q.size()), c.size);
    EXPECT_EQ(std::count(q.begin(), q.end(), SfRules::EMPTY), c.empties);
    for (int k = 0; k < SfRules::kind_count(c.difficulty); ++k) {
      // Pieces must come in threes, or a kind would leave one or two that can never be matched.
      EXPECT_EQ(std::count(q.begin(), q.end(), k) % 3, 0) << "kind " << k;
    }
    // The loop above counts known kinds only, so this bound catches a kind past the last one.
    EXPECT_LT(*std::max_element(q.begin(), q.end()), SfRules::kind_count(c.difficulty));
  }
}

TEST(SfRulesTest, DrawsNeverHoldThreeEmptiesOrThreeOfAKind) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SfRules::Random rng(seed);
    // The queue starts empty and is kept across the 60 draws, so refills are covered as well.
    SfRules::Queue q;
    // One kind only: most draws would be triples, so the throw-away path runs often.
    const int kinds = seed % 2 ? 1 : 6;
    for (int i = 0; i < 60; ++i) {
      const auto d = SfRules::draw(q, 9, kinds, SfRules::EMPTY_SPAWN_RATIO, rng);
      // The empty mark is compared like a kind, so this one condition rejects three empties too.
      ASSERT_FALSE(d[0] == d[1] && d[1] == d[2]) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(SfRulesTest, DrawTakesFromTheEndAndRefillsMidDraw) {
  SfRules::Random rng(1);
  SfRules::Queue q{4, 5};  // 5 first, then 4, then a fresh queue
  const auto d = SfRules::draw(q, 9, 6, SfRules::EMPTY_SPAWN_RATIO, rng);
  EXPECT_EQ(d[0], 5);
  EXPECT_EQ(d[1], 4);
  // The two given entries differ, so the draw cannot be a triple and nothing is thrown away. The
  // third entry is the only one taken from a fresh queue of 40, which leaves 39.
  EXPECT_EQ(int(q.size()), 39);
}

TEST(SfRulesTest, EasyLossTable) {
  const int E = SfRules::EMPTY;
  auto board = [&](int filled, bool with_triple) {
    std::vector<int> front(27, E);
    // With a triple: kinds cycle through six. Without: pairs of kinds (the check only counts,
    // so kinds beyond EASY's six stand in for a board with no kind at three).
    for (int i = 0; i < filled; ++i) front[size_t(i)] = with_triple ? i % 6 : (i / 2) % 16;
    return front;
  };
  struct Case {
    int filled;
    bool triple;
    bool lost;
  };
  // A full board is lost even with a triple. Below that, 24 or more filled slots lose only if no
  // kind occurs three times, and 23 filled are still in play.
  for (const Case c : {Case{23, false, false}, Case{27, true, true}, Case{25, true, false},
                       Case{25, false, true}, Case{24, false, true}, Case{24, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.filled << " triple " << c.triple);
    EXPECT_EQ(SfRules::is_lost(board(c.filled, c.triple)), c.lost);
  }
}

TEST(SfRulesTest, ComboAndIdleWindows) {
  const SfRules::Timing t;
  struct Case {
    int64_t combo;
    double window;
  };
  // Each combo step takes 0.2 off 5.0 until the floor of 2.0, which combo 15 meets exactly (5.0 -
  // 3.0); 40 shows that it holds.
  for (const Case c : {Case{0, 5.0}, Case{1, 4.8}, Case{2, 4.6}, Case{15, 2.0}, Case{40, 2.0}}) {
    EXPECT_NEAR(SfRules::combo_window(t, c.combo), c.window, 1e-9) << c.combo;
  }
  struct Idle {
    int64_t score;
    double wait;
  };
  // The wait loses one second per 100 points: 1000 gives 30 - 10 = 20, and 2500 is the first score
  // at the floor of 5.
  for (const Idle c : {Idle{0, 30.0}, Idle{1000, 20.0}, Idle{2500, 5.0}, Idle{100000, 5.0}}) {
    EXPECT_NEAR(SfRules::idle_window(t, c.score), c.wait, 1e-9) << c.score;
  }
}

TEST(SfRulesTest, Rewards) {
  struct Case {
    int64_t score;
    int difficulty;
    double coin;
    int64_t tcg;
  };
  // Whole hundreds count, times 1.5, times difficulty + 1: 250 on 0 gives 2 * 1.5 = 3, and 3400 on
  // 2 gives 34 * 1.5 * 3 = 153. A score of 99 has no whole hundred and pays nothing.
  for (const Case c :
       {Case{250, 0, 3, 0}, Case{250, 1, 6, 0}, Case{250, 2, 9, 0}, Case{3300, 0, 49.5, 0},
        Case{99, 2, 0, 0}, Case{0, 0, 0, 0}, Case{3400, 2, 153, 3}}) {
    SCOPED_TRACE(testing::Message() << c.score << " d" << c.difficulty);
    const auto r = SfRules::reward(c.score, c.difficulty);
    EXPECT_DOUBLE_EQ(r.coin, c.coin);
    EXPECT_EQ(r.tcg, c.tcg);
  }
}

}  // namespace
}  // namespace app
