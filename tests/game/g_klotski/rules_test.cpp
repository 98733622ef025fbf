/*
 * Checks the grid rules on plain values, without a board, nodes or time. Grids come from
 * solved_grid, shuffled_grid or from_rows and are changed by move_gap and slide. Passing a changed
 * grid's rows back through from_rows serves as a cross-check, because it validates the tiles and
 * derives the unsolved count anew.
 */
#include "game/g_klotski/klotski_rules.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using Grid = KlotskiRules::Grid;

TEST(KlotskiRulesTest, ShuffleKeepsGapParityAndEveryTileOnce) {
  // N^4 gap moves: odd N never ends on the gap's home, even N ends on an even row + column.
  for (int n = KlotskiRules::MIN_SIZE; n <= KlotskiRules::MAX_SIZE; ++n) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      KlotskiRules::Random random(seed * 7919 + uint64_t(n));
      const Grid g = KlotskiRules::shuffled_grid(n, random);
      // The gap starts on row + column = 2n - 2, which is even, and each move changes the sum by
      // one. For n = 3, 81 moves leave it odd; for n = 4, 256 moves leave it even.
      const int rc = g.row_of(g.gap) + g.col_of(g.gap);
      if (n % 2 == 1)
        ASSERT_EQ(rc % 2, 1) << "n " << n << " seed " << seed;
      else
        ASSERT_EQ(rc % 2, 0) << "n " << n << " seed " << seed;
      Grid check;
      ASSERT_TRUE(KlotskiRules::from_rows(g.rows(), check));
      // The count kept up to date move by move must equal the one derived from the rows alone.
      EXPECT_EQ(check.unsolved, g.unsolved);
    }
  }
}

TEST(KlotskiRulesTest, ShuffleIsReproducibleFromItsSeed) {
  KlotskiRules::Random a(5), b(5);
  EXPECT_EQ(KlotskiRules::shuffled_grid(6, a).cells, KlotskiRules::shuffled_grid(6, b).cells);
}

TEST(KlotskiRulesTest, PressSlidesTheRunTowardsTheGapNearestFirst) {
  Grid g = KlotskiRules::solved_grid(4);
  // Gap to row 1, column 3.
  ASSERT_TRUE(KlotskiRules::move_gap(g, 2));
  ASSERT_TRUE(KlotskiRules::move_gap(g, 2));
  ASSERT_EQ(g.gap, g.cell(1, 3));
  // The order matters: each tile enters the cell that the one before it has just left, beginning
  // with the tile beside the gap.
  const auto steps = KlotskiRules::slide(g, g.cell(1, 0));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].from, g.cell(1, 2));
  EXPECT_EQ(steps[0].to, g.cell(1, 3));
  EXPECT_EQ(steps[1].from, g.cell(1, 1));
  EXPECT_EQ(steps[2].from, g.cell(1, 0));
  EXPECT_EQ(steps[2].to, g.cell(1, 1));
  EXPECT_EQ(g.gap, g.cell(1, 0));
  Grid check;
  ASSERT_TRUE(KlotskiRules::from_rows(g.rows(), check));
  EXPECT_EQ(check.unsolved, g.unsolved);

  // Back up the column: the gap is on (1, 0); press (3, 0).
  const auto up = KlotskiRules::slide(g, g.cell(3, 0));
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0].from, g.cell(2, 0));
  EXPECT_EQ(g.gap, g.cell(3, 0));
}

TEST(KlotskiRulesTest, PressOutsideTheGapsLinesOrOnTheGapDoesNothing) {
  Grid g = KlotskiRules::solved_grid(3);
  const auto before = g.cells;
  // The gap is on cell 8. Cells 0 and 4 share neither its row nor its column, and -1 and 9 are
  // outside the nine cells.
  for (int cell : {0, 4, g.gap, -1, 9}) EXPECT_TRUE(KlotskiRules::slide(g, cell).empty()) << cell;
  EXPECT_EQ(g.cells, before);
  EXPECT_TRUE(g.solved());
}

TEST(KlotskiRulesTest, SavedRowsAreChecked) {
  using Rows = KlotskiRules::Rows;
  Grid g;
  EXPECT_TRUE(KlotskiRules::from_rows({{0, 1, 2}, {3, 4, 5}, {6, 7, -1}}, g));
  EXPECT_TRUE(g.solved());
  EXPECT_TRUE(KlotskiRules::from_rows({{0, 1, 2}, {3, 4, 5}, {6, -1, 7}}, g));
  // Only tile 7 is counted; the gap being away from its home adds nothing.
  EXPECT_EQ(g.unsolved, 1);
  // The two-row table is complete apart from its size. On a 3 x 3 board the tiles are 0 to 7, so 8
  // is too high, and a table without a gap has to repeat an index.
  const std::pair<const char*, Rows> bad[] = {
      {"two rows", {{0, -1}, {1, 2}}},
      {"ten rows", Rows(10, std::vector<int>(10, 0))},
      {"short row", {{0, 1, 2}, {3, 4}, {6, 7, -1}}},
      {"repeated index", {{0, 1, 2}, {3, 4, 5}, {6, 6, -1}}},
      {"two gaps", {{0, 1, 2}, {3, 4, 5}, {-1, 7, -1}}},
      {"no gap", {{0, 1, 2}, {3, 4, 5}, {6, 7, 5}}},
      {"index too high", {{0, 1, 2}, {3, 4, 5}, {6, 8, -1}}},
      {"below the gap", {{0, 1, 2}, {3, 4, 5}, {6, -2, -1}}},
  };
  for (const auto& [name, rows] : bad) {
    std::string why;
    EXPECT_FALSE(KlotskiRules::from_rows(rows, g, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
}

}  // namespace
}  // namespace app
