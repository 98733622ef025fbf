#include "game/g_2048/g_2048_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Direction;
using Indices = G2048Rules::Indices;

int index_of(int value) {
  int i = 0;
  while (value > 1) {
    value >>= 1;
    ++i;
  }
  return i;
}

// Cells of line k read left to right (rows) or top to bottom (columns).
int line_cell(bool vertical, int k, int i) {
  return vertical ? G2048Rules::cell(i, k) : G2048Rules::cell(k, i);
}

Indices with_line(bool vertical, int k, const std::vector<int>& values) {
  Indices b{};
  for (int i = 0; i < 4; ++i) b[line_cell(vertical, k, i)] = index_of(values[i]);
  return b;
}

std::string line_text(const Indices& b, bool vertical, int k) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    int idx = b[line_cell(vertical, k, i)];
    s += (i ? " " : "") + (idx ? std::to_string(G2048Rules::value_of(idx)) : std::string("_"));
  }
  return s;
}

struct SlideCase {
  std::vector<int> line;  // values, 0 for empty, left to right
  bool towards_end;       // right (or down) rather than left (or up)
  const char* expected;
  int64_t gain;
};

// Every case is tried on each row (left/right) and each column (up/down), so a wrong line
// mapping for one direction shows too.
TEST(G2048RulesTest, SlideAndMergeTable) {
  const SlideCase cases[] = {
      {{2, 2, 2, 2}, true, "_ _ 4 4", 8},
      {{4, 0, 4, 0}, true, "_ _ _ 8", 8},
      {{2, 2, 4, 4}, false, "4 8 _ _", 12},
      {{2, 2, 2, 0}, true, "_ _ 2 4", 4},  // merges resolve from the target edge
      {{2, 2, 2, 0}, false, "4 2 _ _", 4},
      {{4, 4, 8, 0}, false, "8 8 _ _", 8},  // a merged tile merges no further
      {{2, 0, 0, 2}, false, "4 _ _ _", 4},
      {{8, 0, 4, 4}, true, "_ _ 8 8", 8},
      {{2, 4, 4, 2}, false, "2 8 2 _", 8},
      {{0, 2, 0, 4}, false, "2 4 _ _", 0},
      {{16, 16, 16, 0}, true, "_ _ 16 32", 32},
      {{2, 4, 2, 4}, true, "2 4 2 4", 0},  // nothing moves
      {{0, 0, 0, 2}, true, "_ _ _ 2", 0},
      {{0, 0, 0, 0}, false, "_ _ _ _", 0},
  };
  for (const SlideCase& c : cases) {
    for (bool vertical : {false, true}) {
      const Direction d = vertical ? (c.towards_end ? Direction::DOWN : Direction::UP)
                                   : (c.towards_end ? Direction::RIGHT : Direction::LEFT);
      for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << engine::direction_name(d) << " line " << k << " "
                                        << line_text(with_line(vertical, k, c.line), vertical, k));
        const Indices before = with_line(vertical, k, c.line);
        const auto m = G2048Rules::slide(before, d);
        EXPECT_EQ(line_text(m.after, vertical, k), c.expected);
        EXPECT_EQ(m.gain, c.gain);
        EXPECT_EQ(m.changed, m.after != before);
        EXPECT_EQ(G2048Rules::can_play(before, d), m.changed);
        // The other lines stay empty.
        for (int other = 0; other < 4; ++other) {
          if (other == k) continue;
          EXPECT_EQ(line_text(m.after, vertical, other), "_ _ _ _");
        }
      }
    }
  }
}

TEST(G2048RulesTest, TargetsSayWhereEveryTileGoesAndWhichOnesMerge) {
  // 2 2 2 2 moved right: column 2 merges into 3, 1 slides to 2, 0 merges into it there.
  const Indices b = with_line(false, 0, {2, 2, 2, 2});
  const auto m = G2048Rules::slide(b, Direction::RIGHT);
  EXPECT_EQ(m.target[0], 2);
  EXPECT_TRUE(m.merges[0]);
  EXPECT_EQ(m.target[1], 2);
  EXPECT_FALSE(m.merges[1]);
  EXPECT_EQ(m.target[2], 3);
  EXPECT_TRUE(m.merges[2]);
  EXPECT_EQ(m.target[3], 3);
  EXPECT_FALSE(m.merges[3]);
  EXPECT_EQ(m.target[4], -1);  // an empty cell
}

// The animation plan must rebuild the result: the tiles that stay land on distinct cells with
// their index or one more, each merging tile lands on a tile that went up, and the gain is the
// value of what went up.
TEST(G2048RulesTest, MovePlanMatchesTheResultOnRandomBoards) {
  G2048Rules::Random rng(7);
  for (int round = 0; round < 3000; ++round) {
    Indices b{};
    for (int& v : b) v = int(rng.below(3)) == 0 ? 0 : 1 + int(rng.below(4));
    for (Direction d : engine::kDirections) {
      const auto m = G2048Rules::slide(b, d);
      Indices rebuilt{};
      std::array<int, 16> landed{};
      int64_t gain = 0;
      for (int c = 0; c < 16; ++c) {
        if (b[c] == 0) {
          ASSERT_EQ(m.target[c], -1);
          continue;
        }
        ASSERT_GE(m.target[c], 0);
        if (!m.merges[c]) {
          ++landed[m.target[c]];
          rebuilt[m.target[c]] = m.after[m.target[c]];
          ASSERT_TRUE(m.after[m.target[c]] == b[c] || m.after[m.target[c]] == b[c] + 1);
        }
      }
      for (int c = 0; c < 16; ++c) {
        ASSERT_LE(landed[c], 1);
        if (b[c] && m.merges[c]) {
          const int t = m.target[c];
          ASSERT_EQ(landed[t], 1);
          ASSERT_EQ(m.after[t], b[c] + 1);
          gain += G2048Rules::value_of(m.after[t]);
        }
      }
      EXPECT_EQ(rebuilt, m.after);
      EXPECT_EQ(gain, m.gain);
      EXPECT_EQ(G2048Rules::can_play(b, d), m.changed);
    }
  }
}

TEST(G2048RulesTest, CanPlayOnFullAndNearlyEmptyBoards) {
  struct Case {
    const char* name;
    Indices board;
    bool right, left, down, up;
  };
  const Case cases[] = {
      {"full, no equal neighbours",
       {1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1},
       false,
       false,
       false,
       false},
      {"full, one pair in a row",
       {1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 3, 3},
       true,
       true,
       false,
       false},
      {"full, one pair in a column",
       {1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 3, 2, 1, 2, 3},
       false,
       false,
       true,
       true},
      {"one tile in the top-left corner",
       {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       true,
       false,
       true,
       false},
      {"empty", {}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(G2048Rules::can_play(c.board, Direction::RIGHT), c.right);
    EXPECT_EQ(G2048Rules::can_play(c.board, Direction::LEFT), c.left);
    EXPECT_EQ(G2048Rules::can_play(c.board, Direction::DOWN), c.down);
    EXPECT_EQ(G2048Rules::can_play(c.board, Direction::UP), c.up);
    EXPECT_EQ(G2048Rules::can_play(c.board, Direction::NONE), c.right || c.left || c.down || c.up);
  }
}

TEST(G2048RulesTest, SpawnPicksOnlyFreeCellsUniformlyAndReplaysFromItsSeed) {
  Indices full{};
  full.fill(3);
  G2048Rules::Random rng(1);
  EXPECT_EQ(G2048Rules::choose_spawn_cell(full, rng), -1);

  Indices one_free = full;
  one_free[9] = 0;
  EXPECT_EQ(G2048Rules::choose_spawn_cell(one_free, rng), 9);

  // Eight free cells: every one of them, and only them, about equally often.
  Indices half{};
  for (int c = 0; c < 16; c += 2) half[c] = 1;
  std::map<int, int> counts;
  const int draws = 80000;
  for (int i = 0; i < draws; ++i) ++counts[G2048Rules::choose_spawn_cell(half, rng)];
  ASSERT_EQ(counts.size(), 8u);
  for (auto [cell, n] : counts) {
    EXPECT_EQ(cell % 2, 1) << cell;
    EXPECT_NEAR(n, draws / 8, draws / 8 / 10) << cell;
  }

  // The same seed gives the same cells; another seed does not.
  auto sequence = [&](uint64_t seed) {
    G2048Rules::Random r(seed);
    std::vector<int> cells;
    for (int i = 0; i < 32; ++i) cells.push_back(G2048Rules::choose_spawn_cell(half, r));
    return cells;
  };
  EXPECT_EQ(sequence(42), sequence(42));
  EXPECT_NE(sequence(42), sequence(43));
}

}  // namespace
}  // namespace app
