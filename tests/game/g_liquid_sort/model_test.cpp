/*
 * Exercises the pouring rules, win check, random deals and cloning of LiquidModel. A tube is a
 * list of colour numbers from bottom to top, so pours take from the end of the list and add to the
 * end of another. The rule tests put hand-written tubes into a model and compare whole boards
 * afterwards, while the deal tests draw boards from seeded generators and check their shape.
 */
#include "game/g_liquid_sort/liquid_model.h"

#include <gtest/gtest.h>

#include <map>

namespace app {
namespace {

using Tubes = std::vector<LiquidModel::Tube>;

// Overwrites the capacity the constructor gave, so a test can use one that the difficulty does not
// have, as the clone test does with 7.
LiquidModel model_of(int capacity, Tubes tubes) {
  LiquidModel m(Difficulty::MODERATE);
  m.capacity = capacity;
  m.tubes = std::move(tubes);
  return m;
}

TEST(LiquidModelTest, PoursMoveTheTopRunAsFarAsTheTargetHasRoom) {
  struct Case {
    const char* name;
    Tubes tubes;
    int s, t, moved;
    Tubes after;
  };
  const Case cases[] = {
      {"into itself", {{1, 2}, {}}, 0, 0, 0, {{1, 2}, {}}},
      {"from an empty tube", {{}, {1}}, 0, 1, 0, {{}, {1}}},
      {"into a full tube", {{1}, {2, 2, 2, 2}}, 0, 1, 0, {{1}, {2, 2, 2, 2}}},
      {"a run of two into one free slot", {{0, 3, 3}, {1, 1, 1}}, 0, 1, 1, {{0, 3}, {1, 1, 1, 3}}},
      {"onto another colour", {{2}, {1}}, 0, 1, 1, {{}, {1, 2}}},
      // Source 1, 2, 2 into the four targets of capacity 4.
      {"onto one layer", {{1, 2, 2}, {2}}, 0, 1, 2, {{1}, {2, 2, 2}}},
      {"onto another colour with room", {{1, 2, 2}, {3}}, 0, 1, 2, {{1}, {3, 2, 2}}},
      {"into an empty tube", {{1, 2, 2}, {}}, 0, 1, 2, {{1}, {2, 2}}},
      {"onto three layers", {{1, 2, 2}, {2, 2, 2}}, 0, 1, 1, {{1, 2}, {2, 2, 2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiquidModel m = model_of(4, c.tubes);
    // Asked before apply_pour, which changes the tubes. Both must give the same number: 0, 3, 3
    // onto 1, 1, 1 has a run of two but one free slot, so both say 1.
    EXPECT_EQ(m.pour_amount(c.s, c.t), c.moved);
    EXPECT_EQ(m.apply_pour(c.s, c.t), c.moved);
    EXPECT_EQ(m.tubes, c.after);
  }
}

TEST(LiquidModelTest, TopColourRunAndFreeSlots) {
  LiquidModel m = model_of(4, {{}, {0, 1, 1}, {2, 2, 2, 2}});
  EXPECT_EQ(m.top_color(0), LiquidModel::EMPTY);
  EXPECT_EQ(m.top_run_length(0), 0);
  EXPECT_EQ(m.top_color(1), 1);
  EXPECT_EQ(m.top_run_length(1), 2);
  EXPECT_EQ(m.top_run_length(2), 4);
  EXPECT_EQ(m.free_slots(0), 4);
  EXPECT_EQ(m.free_slots(2), 0);
}

TEST(LiquidModelTest, SortedTest) {
  Tubes sorted;
  // The colour c advances only when a tube is filled, so the eight full tubes get colours 0 to 7
  // without a gap.
  for (int c = 0, t = 0; t < 10; ++t) {
    if (t == 3 || t == 8)
      sorted.push_back({});  // the 4th and the 9th
    else {
      sorted.push_back({c, c, c, c});
      ++c;
    }
  }
  struct Case {
    const char* name;
    Tubes tubes;
    bool won;
  };
  const Case cases[] = {
      {"full one-colour tubes, empties at 4th and 9th", sorted, true},
      {"no tubes", {}, true},
      {"a full tube of two colours", {{0, 0, 0, 1}, {1, 1, 1, 0}, {}}, false},
      {"a one-colour tube not full", {{0, 0, 0}, {0}, {}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(model_of(4, c.tubes).is_won(), c.won);
  }
}

TEST(LiquidModelTest, DealsHaveTheTableShapeAndAreNeverSorted) {
  struct Case {
    engine::Ref<Difficulty> difficulty;
    int tubes, capacity;
  };
  const Case cases[] = {
      {Difficulty::EASY, 6, 3}, {Difficulty::MODERATE, 10, 4}, {Difficulty::HARD, 15, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty->name);
    // One generator serves all 300 deals, each continuing its sequence; the loop variable is only
    // a counter.
    engine::Random random(7);
    for (int seed = 0; seed < 300; ++seed) {
      LiquidModel m = LiquidModel::new_board(c.difficulty, random);
      ASSERT_EQ(m.difficulty, c.difficulty);
      ASSERT_EQ(m.capacity, c.capacity);
      // Has to stop the test on failure, because the loop below indexes c.tubes tubes.
      ASSERT_EQ(int(m.tubes.size()), c.tubes);
      ASSERT_EQ(m.tubes_count(), c.tubes);
      std::map<int, int> count;
      for (int t = 0; t < c.tubes; ++t) {
        const bool last_two = t >= c.tubes - LiquidModel::EMPTY_TUBES;
        ASSERT_EQ(int(m.tubes[size_t(t)].size()), last_two ? 0 : c.capacity);
        for (int color : m.tubes[size_t(t)]) ++count[color];
      }
      // Together with the range check below this proves that each colour occurs: four different
      // colours, all from 0 to 3, leave none out.
      ASSERT_EQ(int(count.size()), c.tubes - LiquidModel::EMPTY_TUBES);
      for (auto [color, n] : count) {
        ASSERT_GE(color, 0);
        ASSERT_LT(color, c.tubes - LiquidModel::EMPTY_TUBES);
        ASSERT_EQ(n, c.capacity);
      }
      ASSERT_FALSE(m.is_won());
    }
  }
}

TEST(LiquidModelTest, TheSameSeedDealsTheSameBoard) {
  engine::Random a(42), b(42), c(43);
  const LiquidModel first = LiquidModel::new_board(Difficulty::HARD, a);
  EXPECT_EQ(first, LiquidModel::new_board(Difficulty::HARD, b));
  EXPECT_NE(first, LiquidModel::new_board(Difficulty::HARD, c));
}

TEST(LiquidModelTest, CloneIsIndependentBothWaysAndTakesTheTableCapacity) {
  // Capacity 7 differs from the moderate 4, so the copy shows which of the two it took.
  LiquidModel m = model_of(7, {{0, 1}, {}, {1}});
  LiquidModel copy = m.clone();
  EXPECT_EQ(copy.difficulty, Difficulty::MODERATE);
  EXPECT_EQ(copy.capacity, 4);
  EXPECT_EQ(copy.tubes, m.tubes);
  // The copy pours first and the original is checked before its own pour; then the original pours
  // and the copy is checked. Tubes shared in either direction would show up in one of the two
  // comparisons.
  ASSERT_EQ(copy.apply_pour(0, 1), 1);
  EXPECT_EQ(m.tubes, (Tubes{{0, 1}, {}, {1}}));
  ASSERT_EQ(m.apply_pour(2, 1), 1);
  EXPECT_EQ(copy.tubes, (Tubes{{0}, {1}, {1}}));
}

}  // namespace
}  // namespace app
