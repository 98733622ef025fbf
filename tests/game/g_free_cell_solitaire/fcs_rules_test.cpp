// FreeCell's pure rules: the order measure, the banded deal over many seeds, the capacities, the
// end test on locked tables, and the best move and hint a tap and the hint button use.
#include "game/g_free_cell_solitaire/fcs_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/util/random.h"

namespace app::freecell {
namespace {

using card::Rank;
using card::Suit;

int v(Suit s, int rank) {
  return (int(s) - 1) * 13 + rank;
}

CardId id(Suit s, int rank) {
  return card::from_value(v(s, rank));
}

TEST(FreeCellOrderMeasure, CountsStrictlyAscendingPairsFromTheBottom) {
  struct Case {
    const char* name;
    std::vector<int> values;
    double measure;
  } cases[] = {
      {"ascending", {v(Suit::SPADES, 1), v(Suit::HEARTS, 5), v(Suit::CLUBS, 9)}, 1.0},
      {"descending", {v(Suit::SPADES, 9), v(Suit::HEARTS, 5), v(Suit::CLUBS, 1)}, 0.0},
      {"tied", {v(Suit::SPADES, 4), v(Suit::HEARTS, 4), v(Suit::CLUBS, 4)}, 0.0},
      {"mixed", {v(Suit::SPADES, 2), v(Suit::HEARTS, 1), v(Suit::CLUBS, 3)}, 2.0 / 3},
      {"one card", {v(Suit::SPADES, 4)}, 0.5},
      {"none", {}, 0.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(order_measure(c.values), c.measure) << c.name;
}

TEST(FreeCellOrderMeasure, FourOfAKindCannotReachTheHardBand) {
  const std::vector<int> quads{1, 14, 27, 40, 5, 6};
  EXPECT_FALSE(band_reachable(quads, BANDS[2][0]));
  EXPECT_TRUE(band_reachable(quads, BANDS[1][0]));
  const std::vector<int> distinct{1, 2, 3, 4, 5, 6, 7};
  EXPECT_TRUE(band_reachable(distinct, BANDS[2][0]));
}

TEST(FreeCellDeal, EveryColumnLiesInItsBandAndTheDeckIsWhole) {
  int redeals = 0;
  for (int difficulty = 0; difficulty < 3; ++difficulty) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      engine::Random rng(seed * 7919 + uint64_t(difficulty));
      DealStats stats;
      const Columns columns = deal(
          difficulty, [&] { return rng.next(); }, &stats);
      std::vector<int> all;
      for (int c = 0; c < DECK_COUNT; ++c) {
        const auto& column = columns[size_t(c)];
        ASSERT_EQ(int(column.size()), DECK_SIZES[size_t(c)]);
        const double m = order_measure(column);
        EXPECT_GE(m, BANDS[size_t(difficulty)][0]) << "seed " << seed << " column " << c;
        EXPECT_LE(m, BANDS[size_t(difficulty)][1]) << "seed " << seed << " column " << c;
        all.insert(all.end(), column.begin(), column.end());
      }
      std::sort(all.begin(), all.end());
      std::vector<int> whole(CARD_COUNT);
      std::iota(whole.begin(), whole.end(), 1);
      ASSERT_EQ(all, whole);
      if (difficulty == 2) redeals += stats.redeals;
    }
  }
  // About 4 in 100 hard deals hold an unreachable column: those seeds were dealt again.
  EXPECT_GT(redeals, 0);
}

TEST(FreeCellCapacity, CountsEmptyCellsAndColumns) {
  struct Case {
    int cells, columns, empty_target, non_empty_target;
  } cases[] = {{2, 0, 0, 3}, {2, 2, 6, 9}, {1, 1, 2, 4}, {0, 0, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(empty_column_capacity(c.cells, c.columns), c.empty_target);
    EXPECT_EQ(column_capacity(c.cells, c.columns), c.non_empty_target);
  }
}

// Eight black tops and four black cards in the cells, no ace anywhere: nothing moves.
Table locked() {
  Table t;
  const int tops[] = {v(Suit::SPADES, 13), v(Suit::SPADES, 12), v(Suit::SPADES, 11),
                      v(Suit::SPADES, 10), v(Suit::CLUBS, 13),  v(Suit::CLUBS, 12),
                      v(Suit::CLUBS, 11),  v(Suit::CLUBS, 10)};
  for (int c = 0; c < DECK_COUNT; ++c) t.columns[size_t(c)] = {card::from_value(tops[c])};
  t.cells = {v(Suit::SPADES, 8), v(Suit::CLUBS, 9), v(Suit::CLUBS, 8), v(Suit::SPADES, 7)};
  return t;
}

TEST(FreeCellEndTest, LockedTablesAndTheirWaysOut) {
  EXPECT_EQ(check_state(locked()), State::LOST);
  EXPECT_EQ(check_state(Table{}), State::WON);

  Table cell_fits = locked();
  cell_fits.cells[0] = v(Suit::HEARTS, 9);  // onto the ten of spades
  EXPECT_EQ(check_state(cell_fits), State::GOES_ON);

  Table in_run = locked();
  in_run.columns[0] = {id(Suit::DIAMONDS, 10), id(Suit::SPADES, 9)};  // the ten fits the jack
  EXPECT_EQ(check_state(in_run), State::GOES_ON);

  Table pile = locked();
  pile.piles[0] = 12;  // the king of spades goes up
  EXPECT_EQ(check_state(pile), State::GOES_ON);

  Table empty_cell = locked();
  empty_cell.cells[3] = 0;
  EXPECT_EQ(check_state(empty_cell), State::GOES_ON);
}

TEST(FreeCellBestMove, TapsAndHints) {
  Table one_cell = locked();
  one_cell.cells[2] = 0;
  // Only a lone top card into the free cell: the hint shows the first column's top.
  const Hint hint = find_hint(one_cell);
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint.from.kind, Source::Kind::COLUMN);
  EXPECT_EQ(hint.from.index, 0);
  EXPECT_EQ(hint.move.kind, TargetKind::CELL);
  EXPECT_EQ(hint.move.index, 2);
  EXPECT_FALSE(find_hint(locked()));

  // An empty column beats an empty cell.
  Table column_and_cell = one_cell;
  column_and_cell.columns[7].clear();
  const CardId king = id(Suit::SPADES, 13);
  const Move m = best_move(column_and_cell, {&king, 1}, {Source::Kind::COLUMN, 0});
  EXPECT_EQ(m.kind, TargetKind::COLUMN);
  EXPECT_EQ(m.index, 7);
  EXPECT_EQ(m.score, EMPTY_COLUMN_WEIGHT);

  // A cell card no column takes has no move (it reaches its pile only automatically).
  const CardId eight = id(Suit::SPADES, 8);
  EXPECT_FALSE(best_move(one_cell, {&eight, 1}, {Source::Kind::CELL, 0}));
  // A cell card a column takes: the cell hint comes first.
  Table cell_fits = one_cell;
  cell_fits.cells[0] = v(Suit::HEARTS, 9);
  const Hint cell_hint = find_hint(cell_fits);
  EXPECT_EQ(cell_hint.from.kind, Source::Kind::CELL);
  EXPECT_EQ(cell_hint.move.kind, TargetKind::COLUMN);
  EXPECT_EQ(cell_hint.move.index, 3);
  EXPECT_EQ(cell_hint.move.score, CELL_TO_COLUMN_WEIGHT);

  // A column single its pile takes goes there first.
  Table ace = one_cell;
  ace.columns[1].push_back(id(Suit::HEARTS, 1));
  const CardId h1 = id(Suit::HEARTS, 1);
  const Move up = best_move(ace, {&h1, 1}, {Source::Kind::COLUMN, 1});
  EXPECT_EQ(up.kind, TargetKind::FOUNDATION);
  EXPECT_EQ(up.index, 1);
  EXPECT_EQ(find_auto_move(ace).index, 1);
}

TEST(FreeCellBestMove, RunsScoreByLengthAndTheTargetsRun) {
  Table t = locked();
  t.cells = {0, 0, 0, 0};
  t.columns[1] = {id(Suit::HEARTS, 13), id(Suit::SPADES, 12), id(Suit::DIAMONDS, 3)};
  t.columns[2] = {id(Suit::DIAMONDS, 11), id(Suit::CLUBS, 10)};
  // Column 2's run (J♦ 10♣) fits the queen of clubs alone in column 5: 2 × 2 + 1.
  const std::span<const CardId> run(t.columns[2]);
  EXPECT_EQ(draggable_count(run, 0), 2);
  EXPECT_EQ(draggable_count(t.columns[1], 0), 0);
  EXPECT_EQ(enabled_length(t.columns[1]), 1);
  const Move first = best_move(t, run, {Source::Kind::COLUMN, 2});
  EXPECT_EQ(first.index, 5);
  EXPECT_EQ(first.score, 5);
  // The queen of spades on its red king scores more.
  t.columns[1].pop_back();
  const Move m = best_move(t, run, {Source::Kind::COLUMN, 2});
  EXPECT_EQ(m.kind, TargetKind::COLUMN);
  EXPECT_EQ(m.index, 1);
  EXPECT_EQ(m.score, 2 * 2 + 2);
  // No empty cell nor column: one card at a time.
  Table full = t;
  full.cells = locked().cells;
  EXPECT_FALSE(column_accepts(full, 1, run));
}

}  // namespace
}  // namespace app::freecell
