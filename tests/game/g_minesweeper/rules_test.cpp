#include "game/g_minesweeper/ms_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using Press = MsField::Press;
using Chord = MsField::Chord;

// Every count right, every mine inside, the mine total as asked.
void expect_consistent(const MsField& f, int mines) {
  int found = 0;
  for (int c = 0; c < f.cell_count(); ++c) {
    if (f.is_mine(c)) {
      ++found;
    } else {
      ASSERT_EQ(f.value(c), f.count_around(c)) << "cell " << c;
    }
  }
  EXPECT_EQ(found, mines);
}

// A field from a picture: '*' a mine, anything else a safe cell; rows of 13.
MsField field_of(const std::vector<std::string>& rows, int extra_mines = 0) {
  MsField f;
  int mines = 0;
  for (const auto& r : rows)
    for (char ch : r) mines += ch == '*';
  f.reset(int(rows.size()), mines + extra_mines);
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < MsField::COL_COUNT; ++c)
      if (rows[size_t(r)][size_t(c)] == '*') f.add_mine(MsField::cell(r, c));
  return f;
}

TEST(MsRulesTest, PlacementDrawsTheCountAndNumbersEveryCell) {
  engine::Random random(7);
  MsField f;
  f.reset(23, 59);
  f.place_mines(random);
  expect_consistent(f, 59);
  EXPECT_EQ(f.remaining_flag_count(), 59);
}

struct DenseCase {
  int rows;
};

class FirstPressTest : public ::testing::TestWithParam<DenseCase> {};

// Dense boards (three tenths mines) under many seeds: the first press always lands on a 0 and
// opens an area; the mines are only moved, never lost or added; one application only.
TEST_P(FirstPressTest, RelocatesOnceAndOpensAnArea) {
  const int rows = GetParam().rows;
  const int mines = ms_tables::max_mines(rows);
  int relocated = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    engine::Random random(seed);
    MsField f;
    f.reset(rows, mines);
    f.place_mines(random);
    const int cell = int(random.below(uint64_t(f.cell_count())));
    const bool needs = f.value(cell) != 0;
    const Press press = f.press(cell);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_consistent(f, mines);
    EXPECT_EQ(f.value(cell), 0);
    EXPECT_EQ(press, Press::OPENING);
    EXPECT_TRUE(f.first_press_done());
    relocated += needs;
    // A second press never relocates: the next mine pressed loses.
    for (int c = 0; c < f.cell_count(); ++c) {
      if (f.is_mine(c)) {
        EXPECT_EQ(f.press(c), Press::MINE);
        break;
      }
    }
  }
  EXPECT_GT(relocated, 100);
}

INSTANTIATE_TEST_SUITE_P(Rows, FirstPressTest, ::testing::Values(DenseCase{5}, DenseCase{23}));

TEST(MsRulesTest, AFirstPressOnAZeroMovesNothing) {
  MsField f = field_of({"*............", ".............", "............*"});
  const MsField before = f;
  EXPECT_EQ(f.press(MsField::cell(1, 6)), Press::OPENING);
  for (int c = 0; c < f.cell_count(); ++c) EXPECT_EQ(f.value(c), before.value(c));
}

TEST(MsRulesTest, RelocationTakesTheFirstZeroOutsideTheBlock) {
  // Both mines of the block go, in row-major order, to the first zero cells outside it.
  MsField f = field_of(
      {".............", ".....**......", ".............", ".............", "............."});
  EXPECT_EQ(f.press(MsField::cell(1, 5)), Press::OPENING);
  expect_consistent(f, 2);
  EXPECT_TRUE(f.is_mine(MsField::cell(0, 0)));
  EXPECT_TRUE(f.is_mine(MsField::cell(0, 2)));  // (0, 1) holds 1 once (0, 0) is a mine
}

TEST(MsRulesTest, AFullBoardKeepsItsMinesWhenNoTargetExists) {
  // All mines but the pressed cell: no cell outside the block is free, nothing moves.
  MsField f;
  f.reset(2, 25);
  for (int c = 1; c < f.cell_count(); ++c) f.add_mine(c);
  EXPECT_EQ(f.press(0), Press::NUMBER);
  expect_consistent(f, 25);
}

TEST(MsRulesTest, OpeningWalksInLayersAndNeverOpensAMine) {
  MsField f = field_of(
      {".............", ".............", "......*......", ".............", "............."});
  ASSERT_EQ(f.press(0), Press::OPENING);
  // The walk holds every safe cell once, starting with the pressed one.
  EXPECT_EQ(int(f.walk().size()), f.cell_count() - 1);
  EXPECT_EQ(f.walk().front(), 0);
  // Layer 2 is the press's N, E, S, W, ... neighbours on the board: east, then south, then SE.
  ASSERT_GE(f.layer_ends().size(), 2u);
  EXPECT_EQ(f.layer_ends()[0], 1);
  EXPECT_EQ(f.walk()[1], 1);
  EXPECT_EQ(f.walk()[2], 13);
  EXPECT_EQ(f.walk()[3], 14);
  EXPECT_EQ(f.cover(MsField::cell(2, 6)), MsField::Cover::COVERED);
  EXPECT_TRUE(f.is_won());
}

TEST(MsRulesTest, AnOpeningClearsAWrongFlagAndGivesItBack) {
  MsField f = field_of({"............*", ".............", "............."});
  ASSERT_TRUE(f.set_flag(MsField::cell(2, 0), true));  // wrong
  EXPECT_EQ(f.remaining_flag_count(), 0);
  EXPECT_FALSE(f.set_flag(MsField::cell(1, 0), true));  // none left: refused
  ASSERT_EQ(f.press(MsField::cell(0, 0)), Press::OPENING);
  EXPECT_EQ(f.cleared_flag_count(), 1);
  EXPECT_FALSE(f.has_flag(MsField::cell(2, 0)));
  EXPECT_EQ(f.remaining_flag_count(), 1);
  EXPECT_TRUE(f.is_won());
}

TEST(MsRulesTest, APressOnAFlagDoesNothing) {
  MsField f = field_of({"*............", ".............", "............."});
  ASSERT_TRUE(f.set_flag(5, true));
  EXPECT_EQ(f.press(5), Press::IGNORED);
  EXPECT_FALSE(f.first_press_done());
}

// A wall of mines down column 4 keeps the left side covered after a first press on the right;
// (0, 3) is then pressed open alone: a 2 touching (0, 4) and (1, 4), its other neighbours S
// (1, 3), W (0, 2) and SW (1, 2) covered and safe.
class ChordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f = field_of(
        {"....*........", "....*........", "....*........", "....*........", "....*........"});
    ASSERT_EQ(f.press(MsField::cell(4, 12)), Press::OPENING);
    ASSERT_EQ(f.press(two), Press::NUMBER);
    ASSERT_EQ(f.value(two), 2);
  }
  MsField f;
  const int two = MsField::cell(0, 3);
};

TEST_F(ChordTest, OneFlagOnATwoDoesNothing) {
  ASSERT_TRUE(f.set_flag(MsField::cell(0, 4), true));
  EXPECT_EQ(f.chord(two).kind, Chord::NONE);
  EXPECT_EQ(f.lost_cell(), -1);
}

TEST_F(ChordTest, TwoFlagsOneWrongOpenTheFirstMineInOrderAndLose) {
  ASSERT_TRUE(f.set_flag(MsField::cell(0, 4), true));
  ASSERT_TRUE(f.set_flag(MsField::cell(1, 3), true));  // wrong
  const Chord lose = f.chord(two);
  ASSERT_EQ(lose.kind, Chord::LOSE);
  EXPECT_EQ(lose.cells.cells[0], MsField::cell(1, 4));  // SE, after the safe W
  EXPECT_EQ(f.lost_cell(), MsField::cell(1, 4));
  EXPECT_EQ(f.press(MsField::cell(0, 2)), Press::IGNORED);  // lost: nothing more

  // Revived, a number opens alone and no mine moves.
  EXPECT_TRUE(f.revive());
  EXPECT_FALSE(f.revive());
  EXPECT_EQ(f.cover(MsField::cell(1, 4)), MsField::Cover::COVERED);
  const MsField before = f;
  EXPECT_EQ(f.press(MsField::cell(2, 3)), Press::NUMBER);
  EXPECT_EQ(f.cover(MsField::cell(2, 2)), MsField::Cover::COVERED);
  for (int c = 0; c < f.cell_count(); ++c) EXPECT_EQ(f.value(c), before.value(c));
}

TEST_F(ChordTest, ARightChordPressesTheRestAndNeverAFlag) {
  ASSERT_TRUE(f.set_flag(MsField::cell(0, 4), true));
  ASSERT_TRUE(f.set_flag(MsField::cell(1, 4), true));
  const Chord c = f.chord(two);
  ASSERT_EQ(c.kind, Chord::PRESS);
  ASSERT_EQ(c.cells.count, 3);
  EXPECT_EQ(c.cells.cells[0], MsField::cell(1, 3));
  EXPECT_EQ(c.cells.cells[1], MsField::cell(0, 2));
  EXPECT_EQ(c.cells.cells[2], MsField::cell(1, 2));
  for (int i = 0; i < c.cells.count; ++i) EXPECT_NE(f.press(c.cells.cells[size_t(i)]), Press::MINE);
  EXPECT_TRUE(f.is_won());
}

TEST(MsRulesTest, EightMinesAroundShowEight) {
  MsField f = field_of({"***..........", "*.*..........", "***.........."});
  EXPECT_EQ(f.value(MsField::cell(1, 1)), 8);
}

TEST(MsRulesTest, ABoardWithoutMinesIsOpenedWholeAndWon) {
  MsField f;
  f.reset(5, 0);
  EXPECT_FALSE(f.is_won());
  ASSERT_EQ(f.press(17), Press::OPENING);
  EXPECT_EQ(int(f.walk().size()), f.cell_count());
  EXPECT_TRUE(f.is_won());
}

TEST(MsRulesTest, FlagsPlayNoPartInTheWinTest) {
  MsField f = field_of({"*............", ".............", "............."});
  ASSERT_EQ(f.press(MsField::cell(2, 12)), Press::OPENING);
  EXPECT_TRUE(f.is_won());
  EXPECT_TRUE(f.set_flag(0, true));
  EXPECT_TRUE(f.is_won());
}

// --- tables ----------------------------------------------------------------------------------

TEST(MsTablesTest, SizesAtTwentyThreeRows) {
  struct Row {
    int difficulty, rows, mines;
  };
  for (const Row& r : {Row{0, 13, 16}, Row{1, 18, 35}, Row{2, 23, 59}}) {
    const ms_tables::Size s = ms_tables::normal_size(r.difficulty, 23);
    EXPECT_EQ(s.rows, r.rows) << r.difficulty;
    EXPECT_EQ(s.mines, r.mines) << r.difficulty;
  }
  // A short screen: MODERATE below EASY, HARD lower still.
  EXPECT_EQ(ms_tables::normal_size(1, 9).rows, 11);
  EXPECT_EQ(ms_tables::normal_size(2, 9).rows, 9);
}

TEST(MsTablesTest, RewardsGrowWithDensity) {
  struct Row {
    int rows, mines;
    double coins;
    int pulls;
  };
  for (const Row& r : {Row{13, 16, 12.6, 0}, Row{18, 35, 19.9, 0}, Row{23, 59, 26.3, 1},
                       Row{5, 20, 40, 2}, Row{10, 39, 40, 2}, Row{10, 0, 0, 0}}) {
    const double coins = ms_tables::reward_coins(r.rows, r.mines);
    EXPECT_NEAR(coins, r.coins, 0.05) << r.rows << "/" << r.mines;
    EXPECT_EQ(ms_tables::reward_pulls(coins), r.pulls) << r.rows << "/" << r.mines;
  }
}

TEST(MsTablesTest, MineMaximaAndRowLimits) {
  EXPECT_EQ(ms_tables::max_mines(23), 90);
  EXPECT_EQ(ms_tables::max_mines(5), 20);
  EXPECT_EQ(ms_tables::mines_for(13, 0.1), 16);
  EXPECT_EQ(ms_tables::row_limit(52 * 24 + 51), 23);
  EXPECT_EQ(ms_tables::row_limit(60), 1);  // held at one row
  EXPECT_EQ(ms_tables::row_limit(-10), 1);
  EXPECT_EQ(ms_tables::min_slider_rows(23), 5);
  EXPECT_EQ(ms_tables::min_slider_rows(3), 3);
}

}  // namespace
}  // namespace app
