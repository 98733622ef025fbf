// The FreeCell table in the app: the banded deal, the capacity refusals and their toasts, the
// automatic moves and their undo, taps and hints, loads and the end of a game.
#include <algorithm>

#include "free_cell_fixture.h"
#include "game/g_free_cell_solitaire/fcs_rules.h"

namespace app::free_cell_test {
namespace {

std::vector<int> values(CardHolder* h) {
  return h->get_card_values();
}

TEST_F(FreeCellTest, ANewDealFillsEightColumnsInTheBand) {
  ASSERT_TRUE(open());
  start();
  ASSERT_EQ(page->game->state(), State::STARTED);
  EXPECT_EQ(board()->get_score(), 500);
  EXPECT_FALSE(board()->can_undo());
  const int d = board()->difficulty->value;
  std::vector<int> all;
  for (int i = 0; i < 8; ++i) {
    const std::vector<int> v = values(board()->deck(i));
    ASSERT_EQ(int(v.size()), freecell::DECK_SIZES[size_t(i)]);
    const double m = freecell::order_measure(v);
    EXPECT_GE(m, freecell::BANDS[size_t(d)][0]);
    EXPECT_LE(m, freecell::BANDS[size_t(d)][1]);
    all.insert(all.end(), v.begin(), v.end());
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all.front(), 1);
  EXPECT_EQ(all.back(), 52);
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST_F(FreeCellTest, RefusedDropsSayHowManyCardsFit) {
  ASSERT_TRUE(open());
  start();
  struct Case {
    const char* name;
    std::array<std::vector<int>, 8> decks;
    std::array<int, 4> cells;
    int from, to;
    size_t run;
    const char* toast;  // null: none
  } cases[] = {
      {"a column whose top does not fit",
       {{{S(9), H(8), C(7)}, {S(3)}, {D(12)}, {C(2)}, {S(4)}, {C(3)}, {S(10)}, {H(5)}}},
       {0, 0, 0, 0},
       0,
       2,
       2,
       nullptr},
      {"a run of four on the empty column with one empty cell",
       {{{S(9), H(8), C(7), D(6)}, {S(3)}, {D(12)}, {C(2)}, {S(4)}, {C(3)}, {S(10)}, {}}},
       {S(13), C(13), H(13), 0},
       0,
       7,
       4,
       "当前空列只能接受 2 张牌"},
      {"a run of three on a fitting column with no space",
       {{{C(7), D(6), S(5)}, {H(8)}, {D(12)}, {C(2)}, {S(4)}, {C(3)}, {S(10)}, {H(5)}}},
       {S(13), C(13), H(13), D(13)},
       0,
       1,
       3,
       "当前列只能接受 1 张牌"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_up(c.decks, {}, c.cells);
    const std::vector<int> before = values(board()->deck(c.from));
    Card* first = board()->card_of(before[before.size() - c.run]);
    const std::vector<Card*> run = board()->get_lifted_cards(first, board()->deck(c.from));
    ASSERT_EQ(run.size(), c.run);
    board()->drop(run, board()->deck(c.from), board()->deck(c.to));
    seconds(0.3);
    EXPECT_EQ(values(board()->deck(c.from)), before);
    EXPECT_EQ(board()->get_score(), 500);
    if (c.toast) {
      EXPECT_TRUE(toasted(c.toast));
    }
  }
  // The first case's counts (four free cells, no empty column) were never shown.
  EXPECT_FALSE(toasted("当前列只能接受 5 张牌"));
}

TEST_F(FreeCellTest, UncoveredCardsGoUpOneMoveEachAndUndoTakesThemBackOneByOne) {
  ASSERT_TRUE(open());
  start();
  set_up({{{S(2), S(1), H(9)}, {C(10)}, {D(13)}, {C(2)}, {S(4)}, {C(3)}, {S(10)}, {H(5)}}});
  Card* nine = board()->card_of(H(9));
  board()->drop({nine}, board()->deck(0), board()->deck(1));
  EXPECT_TRUE(board()->is_locked());
  seconds(1.0);
  EXPECT_FALSE(board()->is_locked());
  EXPECT_TRUE(board()->deck(0)->is_empty());
  EXPECT_EQ(board()->pile(0)->get_card_count(), 2);
  EXPECT_EQ(board()->get_score(), 497);
  EXPECT_EQ(board()->get_history_size(), 3);

  board()->undo();
  seconds(0.6);
  EXPECT_EQ(values(board()->deck(0)), (std::vector<int>{S(2)}));
  EXPECT_EQ(board()->get_score(), 496);
  // No automatic move after an undo: the two stays down.
  seconds(0.5);
  EXPECT_EQ(values(board()->deck(0)), (std::vector<int>{S(2)}));
  board()->undo();
  seconds(0.6);
  board()->undo();
  seconds(0.6);
  EXPECT_EQ(values(board()->deck(0)), (std::vector<int>{S(2), S(1), H(9)}));
  EXPECT_EQ(values(board()->deck(1)), (std::vector<int>{C(10)}));
  EXPECT_TRUE(board()->pile(0)->is_empty());
  EXPECT_EQ(board()->get_score(), 494);
  EXPECT_FALSE(board()->can_undo());
}

TEST_F(FreeCellTest, TapsAndHints) {
  ASSERT_TRUE(open());
  start();
  // An empty column and an empty cell: the lone top card goes to the column.
  set_up({{{D(12)}, {S(3)}, {C(12)}, {C(2)}, {S(4)}, {C(3)}, {H(2), S(10)}, {}}}, {},
         {S(13), C(13), H(13), 0});
  board()->tap(board()->card_of(S(10)), board()->deck(6));
  seconds(0.5);
  EXPECT_EQ(values(board()->deck(7)), (std::vector<int>{S(10)}));
  // A cell card no column takes: nothing.
  board()->tap(board()->card_of(H(13)), board()->cell(2));
  seconds(0.5);
  EXPECT_EQ(board()->cell(2)->get_card_count(), 1);
  EXPECT_EQ(board()->get_score(), 499);

  // The only move is a lone top card into the free cell.
  set_up({{{D(12)}, {S(3)}, {C(12)}, {C(2)}, {S(4)}, {C(3)}, {S(10)}, {S(12)}}}, {},
         {S(13), C(13), H(13), 0});
  board()->show_hint();
  ASSERT_EQ(board()->get_hinted().size(), 1u);
  EXPECT_EQ(board()->get_hinted()[0].get(), board()->card_of(D(12)));
  // A tap puts it there; the cell gives it back on undo.
  board()->tap(board()->card_of(D(12)), board()->deck(0));
  seconds(0.5);
  EXPECT_EQ(board()->cell(3)->tail(), board()->card_of(D(12)));
  EXPECT_TRUE(board()->get_hinted().empty());
  board()->undo();
  seconds(0.6);
  EXPECT_EQ(values(board()->deck(0)), (std::vector<int>{D(12)}));
  // A free cell refuses a card from another free cell.
  EXPECT_FALSE(board()->cell(3)->can_accept_cards({board()->card_of(H(13))}));
}

TEST_F(FreeCellTest, LoadRestoresPileTopsAndCellsAndSnapshotsTheSame) {
  ASSERT_TRUE(open());
  start();
  auto s = engine::make_ref<FCSSnapshot>();
  s->header.difficulty = 2;
  s->header.score = 480;
  s->decks = {{{S(13), H(12)}, {}, {H(1)}, {}, {}, {}, {}, {}}};
  s->piles = {5, 0, 13, 2};
  s->cells = {0, D(7), 0, 0};
  ASSERT_TRUE(board()->load(s));
  seconds(0.5);
  EXPECT_EQ(board()->pile(0)->tail(), board()->card_of(S(5)));
  EXPECT_TRUE(board()->pile(1)->is_empty());
  EXPECT_EQ(board()->pile(2)->tail(), board()->card_of(C(13)));
  EXPECT_EQ(board()->pile(3)->tail(), board()->card_of(D(2)));
  EXPECT_EQ(board()->cell(1)->tail(), board()->card_of(D(7)));
  // No automatic move after a load: the ace of hearts stays.
  EXPECT_EQ(values(board()->deck(2)), (std::vector<int>{H(1)}));
  EXPECT_EQ(board()->get_score(), 480);
  EXPECT_FALSE(board()->can_undo());
  auto back = std::dynamic_pointer_cast<FCSSnapshot>(board()->create_snapshot());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->decks, s->decks);
  EXPECT_EQ(back->piles, s->piles);
  EXPECT_EQ(back->cells, s->cells);
}

TEST_F(FreeCellTest, TheLastCardUpWinsAndALockedTableLoses) {
  ASSERT_TRUE(open());
  start();
  set_up({{{S(13)}, {}, {}, {}, {}, {}, {}, {}}}, {12, 13, 13, 13});
  board()->tap(board()->card_of(S(13)), board()->deck(0));
  seconds(1.5);
  EXPECT_EQ(page->game->state(), State::STOPPED);
  EXPECT_EQ(board()->pile(0)->tail(), board()->card_of(S(13)));

  // Eight black tops, four black cells, no ace out: lost at the next check.
  bool lost = false;
  board()->lost.connect(board(), [&](int64_t) { lost = true; });
  set_up({{{S(13)}, {S(12)}, {S(11)}, {S(10)}, {C(13)}, {C(12)}, {C(11)}, {C(10)}}}, {},
         {S(8), C(9), C(8), S(7)});
  board()->check_state_now();
  EXPECT_TRUE(lost);
}

}  // namespace
}  // namespace app::free_cell_test
