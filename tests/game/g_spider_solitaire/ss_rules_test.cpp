// Spider's rules: suit sets, the stock button, runs, completed runs, the move test and the best
// move.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/g_spider_solitaire/ss_rules.h"

namespace app::spider {
namespace {

using card::CardId;
using card::Rank;
using card::Suit;

CardId up(Suit s, int r) {
  return {s, Rank(r), true};
}
CardId down(Suit s, int r) {
  return {s, Rank(r), false};
}
constexpr Suit S = Suit::SPADES, H = Suit::HEARTS, C = Suit::CLUBS, D = Suit::DIAMONDS;

// Nine columns that take nothing of each other (a single face-up king each) and no stock.
Table stuck_table() {
  Table t;
  for (auto& c : t.columns) c = {down(D, 2), up(S, 13)};
  return t;
}

TEST(SpiderRules, SuitSetsPerDifficulty) {
  struct Case {
    int difficulty;
    std::map<Suit, int> sets;
  } cases[] = {{0, {{S, 8}}}, {1, {{S, 4}, {C, 4}}}, {2, {{S, 2}, {H, 2}, {C, 2}, {D, 2}}}};
  for (const Case& c : cases) {
    std::map<Suit, int> got;
    for (Suit s : suit_sets(c.difficulty)) ++got[s];
    EXPECT_EQ(got, c.sets) << c.difficulty;
    const std::vector<int> values = ordered_values(c.difficulty);
    ASSERT_EQ(values.size(), size_t(CARD_COUNT));
    std::map<int, int> copies;
    for (int v : values) ++copies[v];
    for (auto [v, n] : copies) EXPECT_EQ(n * int(copies.size()), CARD_COUNT) << v;
  }
  int dealt = 0;
  for (int n : DECK_INIT_LENGTH) dealt += n;
  EXPECT_EQ(dealt, 54);
  EXPECT_EQ(CARD_COUNT - dealt, 5 * DEAL_AMOUNT);
}

TEST(SpiderRules, StockButtonHeight) {
  const std::pair<int, float> cases[] = {{50, 144}, {41, 144}, {40, 132},
                                         {10, 96},  {1, 96},   {0, 0}};
  for (auto [count, height] : cases) EXPECT_EQ(stock_button_height(count), height) << count;
}

TEST(SpiderRules, RunsLiftedAndTaken) {
  // 7♣ 6♥ 5♥: the two hearts are the enabled run; a press on the seven lifts all three (a run of
  // ranks), on the face-down card nothing.
  const std::vector<CardId> column{down(S, 1), up(C, 7), up(H, 6), up(H, 5)};
  EXPECT_EQ(enabled_length(column), 2);
  EXPECT_EQ(draggable_count(column, 2), 2);
  EXPECT_EQ(draggable_count(column, 1), 3);
  EXPECT_EQ(draggable_count(column, 0), 0);
  const std::vector<CardId> broken{up(H, 9), up(H, 7)};
  EXPECT_EQ(draggable_count(broken, 0), 0);
  EXPECT_EQ(draggable_count(broken, 1), 1);
  const CardId seven = up(C, 7);
  EXPECT_TRUE(column_accepts(&seven, up(H, 6)));
  EXPECT_FALSE(column_accepts(&seven, up(C, 5)));
  EXPECT_FALSE(column_accepts(&seven, up(C, 7)));
  EXPECT_TRUE(column_accepts(nullptr, up(D, 4)));
}

TEST(SpiderRules, CompletedRuns) {
  std::vector<CardId> run{down(C, 4)};
  for (int r = 13; r >= 1; --r) run.push_back(up(H, r));
  EXPECT_TRUE(has_completed_run(run));
  std::vector<CardId> face_down_king = run;
  face_down_king[1].face_up = false;  // face state is not examined
  EXPECT_TRUE(has_completed_run(face_down_king));
  std::vector<CardId> mixed = run;
  mixed[5].suit = D;
  EXPECT_FALSE(has_completed_run(mixed));
  EXPECT_FALSE(has_completed_run(std::span(run).subspan(2)));  // queen to ace
  std::vector<CardId> no_ace(run.begin(), run.end() - 1);
  EXPECT_FALSE(has_completed_run(no_ace));
}

TEST(SpiderRules, HasMove) {
  Table t = stuck_table();
  EXPECT_FALSE(has_move(t));
  Table stock = t;
  stock.stock = 10;
  EXPECT_TRUE(has_move(stock));
  Table empty = t;
  empty.columns[3].clear();
  EXPECT_TRUE(has_move(empty));
  // A queen of the enabled run fits a king elsewhere; a face-down queen does not count.
  Table fits = t;
  fits.columns[4] = {up(S, 2), up(H, 12)};
  EXPECT_TRUE(has_move(fits));
  Table hidden = t;
  hidden.columns[4] = {down(H, 12), up(S, 2)};
  EXPECT_FALSE(has_move(hidden));
  // Deeper in a same-suit run: 12♠ under 11♠ (enabled) reaches a king.
  Table deep = t;
  deep.columns[4] = {up(S, 12), up(S, 11)};
  EXPECT_TRUE(has_move(deep));
}

TEST(SpiderRules, BestMove) {
  struct Case {
    const char* name;
    std::vector<CardId> target;  // column 1; column 0 holds the moved card over a face-down one
    CardId moved;
    int to, score;
  } cases[] = {
      {"six of hearts onto 9♠ 8♠ 7♠ with no ten beneath",
       {up(D, 4), up(S, 9), up(S, 8), up(S, 7)},
       up(H, 6),
       1,
       22},
      {"face-down target cards take part", {down(S, 9), down(S, 8), up(S, 7)}, up(H, 6), 1, 22},
      {"a break after a different-rank pair stops the walk",
       {up(S, 9), up(S, 4), up(S, 7)},
       up(S, 6),
       1,
       10},
      {"an empty column scores 1", {}, up(H, 6), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table t = stuck_table();
    t.columns[0] = {down(C, 1), c.moved};
    t.columns[1] = c.target;
    const Move m = best_move(t, 0, 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m.to, c.to);
    EXPECT_EQ(m.score, c.score);
    EXPECT_TRUE(m.from_flipped);
    EXPECT_EQ(m.count, 1);
  }
  // A tie goes to the first column; nothing fits: no move.
  Table t = stuck_table();
  t.columns[0] = {up(S, 5)};
  t.columns[2] = {up(H, 6)};
  t.columns[5] = {up(D, 6)};
  EXPECT_EQ(best_move(t, 0, 0).to, 2);
  t.columns[0] = {up(S, 1), up(S, 10)};
  EXPECT_FALSE(best_move(t, 0, 1));
  EXPECT_FALSE(best_move(t, 0, 0));  // not a run
}

TEST(SpiderRules, HintPrefersTheHigherScore) {
  Table t = stuck_table();
  t.columns[0] = {up(H, 5)};  // onto the six of clubs: 2
  t.columns[1] = {up(C, 6)};
  t.columns[2] = {up(S, 8), up(S, 7)};
  t.columns[3] = {up(S, 6)};  // onto 8♠ 7♠: 20
  const Move m = find_hint(t);
  ASSERT_TRUE(m);
  EXPECT_EQ(m.from, 3);
  EXPECT_EQ(m.to, 2);
  EXPECT_EQ(m.score, 20);
  EXPECT_FALSE(find_hint(stuck_table()));
}

}  // namespace
}  // namespace app::spider
