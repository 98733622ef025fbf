// Klondike's pure rules: the three shuffle stages on scripted generators, the run and acceptance
// rules, the best move of a tap and a hint, and the game-state check.
#include "game/g_klondike_solitaire/ks_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>

#include "engine/util/random.h"

namespace app::klondike {
namespace {

using card::CardId;
using card::Rank;
using card::Suit;

// A generator that gives these numbers, then `rest` for ever.
Next scripted(std::initializer_list<uint64_t> values, uint64_t rest = 0) {
  auto queue = std::make_shared<std::deque<uint64_t>>(values);
  return [queue, rest]() -> uint64_t {
    if (queue->empty()) return rest;
    const uint64_t v = queue->front();
    queue->pop_front();
    return v;
  };
}

CardId id(Suit s, int rank, bool up = true) {
  return {s, Rank(rank), up};
}

TEST(KlondikeShuffle, IsAPermutationAndReportsItsStages) {
  engine::Random rng(20261231);
  for (int deal = 0; deal < 200; ++deal) {
    Deck d = ordered_deck();
    const ShuffleStats stats = balanced_shuffle(d, [&] { return rng.next(); });
    Deck sorted = d;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ordered_deck());
    // The one-card column always has a suit above 0.6 of its size: all ten passes run.
    EXPECT_EQ(stats.passes, BALANCE_PASSES);
    EXPECT_LE(stats.low_tries, LOW_CARD_TRIES);
    if (stats.low_in_reach < LOW_CARDS_WANTED) {
      EXPECT_EQ(stats.low_tries, LOW_CARD_TRIES);
    }
    EXPECT_EQ(stats.low_in_reach, low_cards_in_reach(d));
  }
}

TEST(KlondikeShuffle, FisherYatesTakesRandomModIPlusOne) {
  Deck d = ordered_deck();
  // Every j = 0: position i swaps with 0 each time, from 51 down to 1.
  fisher_yates(d, scripted({}, 0));
  Deck expected = ordered_deck();
  for (int i = 51; i >= 1; --i) std::swap(expected[size_t(i)], expected[0]);
  EXPECT_EQ(d, expected);
  // 53 mod 52 = 1 first: positions 51 and 1 swap, and 51 is never touched again.
  Deck e = ordered_deck();
  fisher_yates(e, scripted({53}, 0));
  EXPECT_EQ(e[51], 2);
}

// A deck with the sixteen low cards at positions 31 to 46, none in reach.
Deck no_low_in_reach() {
  std::vector<int> low, high;
  for (int v = 1; v <= CARD_COUNT; ++v) (is_low(v) ? low : high).push_back(v);
  Deck d{};
  size_t l = 0, h = 0;
  for (int p = 0; p < CARD_COUNT; ++p) d[size_t(p)] = p >= 31 && p <= 46 ? low[l++] : high[h++];
  return d;
}

struct LowCase {
  const char* name;
  std::vector<std::pair<int, int>> swaps;  // applied to no_low_in_reach() first
  std::initializer_list<uint64_t> draws;
  int tries;
  int low_after;
};

TEST(KlondikeShuffle, LowCardStageStopsAtThreeOrTwentyTries) {
  const LowCase cases[] = {
      {"three already in reach: unchanged", {{31, 0}, {32, 2}, {33, 5}}, {}, 0, 3},
      // (g entry, b) pairs: each swap counts one, the third ends the stage.
      {"each successful try counts one", {}, {0, 31, 1, 32, 2, 33, 3, 34}, 3, 3},
      // b = 28 and 2 are reachable and drawn again; 40 is taken.
      {"b is redrawn while reachable", {{31, 2}, {32, 5}}, {0, 28, 2, 40}, 1, 3},
      // g = position 2 and b = position 1, both high, for ever: twenty tries, none in reach.
      {"twenty failed tries end it", {}, {}, 20, 0},
  };
  for (const LowCase& c : cases) {
    SCOPED_TRACE(c.name);
    Deck d = no_low_in_reach();
    ASSERT_EQ(low_cards_in_reach(d), 0);
    for (auto [a, b] : c.swaps) std::swap(d[size_t(a)], d[size_t(b)]);
    const Deck before = d;
    const int tries = bring_low_cards(d, scripted(c.draws, 1));
    EXPECT_EQ(tries, c.tries);
    EXPECT_EQ(low_cards_in_reach(d), c.low_after);
    if (c.tries == 0) {
      EXPECT_EQ(d, before);
    }
  }
}

TEST(KlondikeRules, ColumnsTakeOneRankLowerOfTheOtherColourAndKingsWhenEmpty) {
  const CardId seven_black = id(Suit::CLUBS, 7);
  struct Case {
    const char* name;
    const CardId* top;
    CardId first;
    bool accepted;
  } cases[] = {
      {"king on empty", nullptr, id(Suit::HEARTS, 13), true},
      {"queen on empty", nullptr, id(Suit::HEARTS, 12), false},
      {"red six on black seven", &seven_black, id(Suit::DIAMONDS, 6), true},
      {"black six on black seven", &seven_black, id(Suit::SPADES, 6), false},
      {"red five on black seven", &seven_black, id(Suit::HEARTS, 5), false},
  };
  for (const Case& c : cases) EXPECT_EQ(column_accepts(c.top, c.first), c.accepted) << c.name;
}

TEST(KlondikeRules, DraggableRuns) {
  const std::vector<CardId> column{id(Suit::SPADES, 9, false), id(Suit::CLUBS, 8),
                                   id(Suit::HEARTS, 7), id(Suit::SPADES, 6)};
  EXPECT_EQ(draggable_count(column, 0), 0);  // face down
  EXPECT_EQ(draggable_count(column, 1), 3);
  EXPECT_EQ(draggable_count(column, 3), 1);
  EXPECT_EQ(draggable_count(column, 4), 0);
  const std::vector<CardId> broken{id(Suit::CLUBS, 8), id(Suit::SPADES, 7)};
  EXPECT_EQ(draggable_count(broken, 0), 0);
}

TEST(KlondikeRules, BestMovePrefersTheFoundationThenTheLongestRun) {
  Table t;
  t.foundations = {1, 0, 0, 0};  // A♠ home
  t.columns[0] = {id(Suit::SPADES, 2)};
  t.columns[1] = {id(Suit::HEARTS, 3)};
  t.columns[2] = {id(Suit::CLUBS, 9, false), id(Suit::DIAMONDS, 3)};
  t.columns[3] = {id(Suit::HEARTS, 9), id(Suit::SPADES, 8), id(Suit::DIAMONDS, 7)};
  t.columns[4] = {id(Suit::DIAMONDS, 8)};
  t.columns[5] = {id(Suit::CLUBS, 7), id(Suit::HEARTS, 6)};
  // The two of spades fits the foundation and both red threes: the foundation wins.
  const CardId two = t.columns[0][0];
  Move m = best_move(t, std::span<const CardId>(&two, 1), 0);
  EXPECT_EQ(m.kind, TargetKind::FOUNDATION);
  EXPECT_EQ(m.index, 0);
  EXPECT_EQ(m.score, FOUNDATION_WEIGHT);
  // A black seven fits the red eight of column 4 (run 1) only; the C7-H6 run too.
  const std::vector<CardId> run{t.columns[5].begin(), t.columns[5].end()};
  m = best_move(t, run, 5);
  EXPECT_EQ(m.kind, TargetKind::COLUMN);
  EXPECT_EQ(m.index, 4);
  EXPECT_EQ(m.score, 3);
  // A black six fits D7 (run of 3, column 3) and H7? Only column 3 is red seven here.
  t.columns[6] = {id(Suit::HEARTS, 7)};
  const CardId six = id(Suit::SPADES, 6);
  m = best_move(t, std::span<const CardId>(&six, 1), -1);
  EXPECT_EQ(m.index, 3);  // its own run of three beats column 6's one
}

TEST(KlondikeRules, HintOrder) {
  Table t;
  t.foundations = {13, 13, 13, 11};  // all but Q♦ K♦
  t.columns[0] = {id(Suit::CLUBS, 2, false), id(Suit::DIAMONDS, 12)};
  t.stock = 1;
  Hint h = find_hint(t);
  EXPECT_EQ(h.kind, Hint::Kind::COLUMN_RUN);
  EXPECT_EQ(h.move.kind, TargetKind::FOUNDATION);
  // Nothing on the columns: a waste king that an empty column takes, else a draw.
  t.columns[0] = {id(Suit::CLUBS, 5)};
  t.columns[1] = {};
  t.waste = 1;
  t.waste_top = id(Suit::DIAMONDS, 13);
  h = find_hint(t);
  EXPECT_EQ(h.kind, Hint::Kind::WASTE);
  // A waste card only a foundation takes is not suggested.
  t.waste_top = id(Suit::DIAMONDS, 12);
  EXPECT_EQ(find_hint(t).kind, Hint::Kind::STOCK);
  t.stock = 0;
  EXPECT_EQ(find_hint(t).kind, Hint::Kind::NONE);
}

TEST(KlondikeRules, GameStateCheck) {
  Table full;
  full.foundations = {13, 13, 13, 13};
  EXPECT_EQ(check_state(full), State::WON);

  // A stuck table: every column a single card that fits nowhere.
  Table t;
  const int ranks[DECK_COUNT] = {9, 9, 9, 9, 10, 10, 10};
  const Suit suits[DECK_COUNT] = {Suit::SPADES, Suit::CLUBS, Suit::SPADES, Suit::CLUBS,
                                  Suit::SPADES, Suit::CLUBS, Suit::SPADES};
  for (int c = 0; c < DECK_COUNT; ++c) t.columns[size_t(c)] = {id(suits[c], ranks[c])};
  EXPECT_EQ(check_state(t), State::LOST);
  Table with_stock = t;
  with_stock.stock = 1;
  EXPECT_EQ(check_state(with_stock), State::GOES_ON);
  Table with_waste = t;
  with_waste.waste = 1;
  EXPECT_EQ(check_state(with_waste), State::GOES_ON);
  Table empty_column = t;
  empty_column.columns[3].clear();
  EXPECT_EQ(check_state(empty_column), State::GOES_ON);
  Table to_foundation = t;
  to_foundation.foundations[0] = 8;
  EXPECT_EQ(check_state(to_foundation), State::GOES_ON);
  // A red nine under column 4's black ten... as an enabled card lower in a run.
  Table in_run = t;
  in_run.columns[4] = {id(Suit::SPADES, 10), id(Suit::HEARTS, 9), id(Suit::SPADES, 8)};
  in_run.columns[6] = {id(Suit::CLUBS, 10)};
  in_run.columns[5] = {id(Suit::SPADES, 13)};
  EXPECT_EQ(check_state(in_run), State::GOES_ON);  // H9 fits C10
}

}  // namespace
}  // namespace app::klondike
