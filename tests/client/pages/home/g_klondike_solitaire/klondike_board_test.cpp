// The Klondike table in the app: the deal, the stock, what a press lifts and a drop takes, the
// turned-up cards and their undo, taps, loads and the end of a game.
#include <algorithm>
#include <fstream>

#include "client/pages/home/g_klondike_solitaire/ks_serializer.h"
#include "engine/io/file_access.h"
#include "klondike_fixture.h"
#include "support/save_game_fixture.h"

namespace app::klondike_test {
namespace {

// The sign carries the facing: a positive value is a face-up card, a negative one the same card
// face down. Lists run from the bottom card to the top one.
std::vector<int> values(CardHolder* h) {
  return h->get_card_values();
}

TEST_F(KlondikeTest, ANewDealHasItsColumnsStockAndScore) {
  ASSERT_TRUE(open());
  start();
  ASSERT_EQ(page->game->state(), State::STARTED);
  // Gathers the absolute values of the 28 column cards and the 24 stock cards. Sorted, they must
  // read 1 to 52, which shows up a missing card as well as a duplicate.
  std::vector<int> all;
  for (int i = 0; i < 7; ++i) {
    const std::vector<int> v = values(board()->deck(i));
    ASSERT_EQ(int(v.size()), i + 1);
    // Only the last card of a column is face up, so column 3 has three negative values and then a
    // positive one.
    for (size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k] > 0, k + 1 == v.size()) << i;
    for (int x : v) all.push_back(std::abs(x));
  }
  EXPECT_EQ(board()->stock()->stock()->get_card_count(), 24);
  for (int x : values(board()->stock()->stock())) {
    EXPECT_LT(x, 0);
    all.push_back(-x);
  }
  EXPECT_TRUE(board()->stock()->waste()->is_empty());
  EXPECT_EQ(board()->get_score(), 500);
  std::sort(all.begin(), all.end());
  for (int v = 1; v <= 52; ++v) EXPECT_EQ(all[size_t(v - 1)], v);
  EXPECT_FALSE(board()->can_undo());
}

// One press on the stock: the holders before it, the holders after it and the score left from 500.
// In each list the last card is the top one.
struct StockCase {
  const char* name;
  int difficulty;
  std::vector<int> stock, waste;
  std::vector<int> stock_after, waste_after;
  int64_t score_after;
};

TEST_F(KlondikeTest, StockPresses) {
  const StockCase cases[] = {
      {"hard on a stock of two draws both", 2, {-S(5), -S(6)}, {}, {}, {S(6), S(5)}, 499},
      {"easy draws one", 0, {-S(5), -S(6)}, {}, {-S(5)}, {S(6)}, 499},
      {"three: the third from the top lies on top",
       2,
       {-S(4), -S(5), -S(6), -S(7)},
       {H(1)},
       {-S(4)},
       {H(1), S(7), S(6), S(5)},
       499},
      {"an empty stock turns the waste over as one move",
       2,
       {},
       {H(1), H(2), H(3), H(4), H(5)},
       {-H(5), -H(4), -H(3), -H(2), -H(1)},
       {},
       499},
      {"both empty: nothing, no point", 2, {}, {}, {}, {}, 500},
  };
  ASSERT_TRUE(open());
  start();
  for (const StockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Lays the whole table anew and puts the score back to 500, so no case depends on the one
    // before. Difficulty 0 draws one card and 2 draws up to three.
    set_up({{{C(13)}, {}, {}, {}, {}, {}, {}}}, {}, c.stock, c.waste, c.difficulty);
    tap(board()->stock()->button());
    // Gives the cards time to land before the holders are read.
    seconds(0.6);
    EXPECT_EQ(values(board()->stock()->stock()), c.stock_after);
    EXPECT_EQ(values(board()->stock()->waste()), c.waste_after);
    EXPECT_EQ(board()->get_score(), c.score_after);
  }
  // After turning over, the next press draws from the former bottom card of the waste.
  set_up({{{C(13)}, {}, {}, {}, {}, {}, {}}}, {}, {}, {H(1), H(2), H(3), H(4), H(5)}, 2);
  // The first press turns the waste over, which leaves H(1) on top of the stock; the second then
  // draws H(1), H(2) and H(3) in that order. Each press costs a point: 500, 499, 498.
  tap(board()->stock()->button());
  seconds(0.6);
  tap(board()->stock()->button());
  seconds(0.6);
  EXPECT_EQ(values(board()->stock()->waste()), (std::vector<int>{H(1), H(2), H(3)}));
  EXPECT_EQ(board()->get_score(), 498);
}

TEST_F(KlondikeTest, DrawThenUndoRestoresTheStockTwoPointsLower) {
  ASSERT_TRUE(open());
  start();
  const std::vector<int> before = values(board()->stock()->stock());
  tap(board()->stock()->button());
  seconds(0.6);
  EXPECT_EQ(board()->stock()->waste()->get_card_count(), 1);  // easy
  board()->undo();
  seconds(0.6);
  EXPECT_EQ(values(board()->stock()->stock()), before);
  EXPECT_TRUE(board()->stock()->waste()->is_empty());
  // Undo does not give back the point of the draw but costs one of its own: 500, 499, 498.
  EXPECT_EQ(board()->get_score(), 498);
}

TEST_F(KlondikeTest, WhatAPressLiftsAndADropTakes) {
  ASSERT_TRUE(open());
  start();
  set_up({{{C(13)}, {}, {-D(9), H(7)}, {S(7)}, {H(12)}, {-S(1), C(8), D(7), C(6)}, {S(11), D(6)}}},
         {1, 0, 0, 0}, {-S(3)}, {D(2), S(2), C(7)});
  KSStock* stock = board()->stock();
  // The number of cards a press on the card would pick up from its holder; 0 means that the press
  // is refused.
  struct Lift {
    const char* name;
    Card* card;
    CardHolder* from;
    size_t lifted;
  } lifts[] = {
      {"a face-down card", board()->card_of(D(9)), board()->deck(2), 0},
      {"a face-down card under a run", board()->card_of(S(1)), board()->deck(5), 0},
      {"a run", board()->card_of(C(8)), board()->deck(5), 3},
      {"the waste's top", board()->card_of(C(7)), stock->waste(), 1},
      {"the second waste card", board()->card_of(S(2)), stock->waste(), 0},
      {"a stock card", board()->card_of(S(3)), stock->stock(), 0},
  };
  // Asking what would be lifted moves nothing, so one layout serves all the rows and the drops
  // below.
  for (const Lift& l : lifts)
    EXPECT_EQ(board()->get_lifted_cards(l.card, l.from).size(), l.lifted) << l.name;

  // The rows are played in order on one table and build on each other. The black six must be tried
  // while S(7) still ends column 3, before the red six covers it, and the queen finds column 0
  // empty only because the king has just left it.
  struct Drop {
    const char* name;
    int card;
    int from, to;  // columns
    bool moved;
    bool toast;
  } drops[] = {
      {"a black six on a black seven: refused silently", C(6), 5, 3, false, false},
      {"a red six on a black seven", D(6), 6, 3, true, false},
      {"a king on an empty column", C(13), 0, 1, true, false},
      {"a queen on an empty column: refused with a toast", H(12), 4, 0, false, true},
  };
  for (const Drop& d : drops) {
    SCOPED_TRACE(d.name);
    Card* c = board()->card_of(d.card);
    // Read again for each row, since earlier moves have already taken points. A refused drop costs
    // nothing.
    const int64_t score = board()->get_score();
    board()->drop(board()->get_lifted_cards(c, board()->deck(d.from)), board()->deck(d.from),
                  board()->deck(d.to));
    seconds(0.6);
    // The card's parent is the holder it lies in, so a refused card must still not belong to the
    // target column.
    EXPECT_EQ(c->get_parent() == board()->deck(d.to), d.moved);
    EXPECT_EQ(board()->get_score(), d.moved ? score - 1 : score);
    EXPECT_EQ(toasted("空列只能接受 K"), d.toast);
  }
}

// Through the pointer: presses on a foundation or the second waste card lift nothing (the stock's
// cards lie under its button: a press there draws); a tap
// on the waste's top card plays it home, a drag of a king lands on the empty column it is
// dropped over.
TEST_F(KlondikeTest, PointerPressesTapsAndDrags) {
  ASSERT_TRUE(open());
  start();
  // The spade foundation starts with its ace, so S(2) on top of the waste has a home, and column 1
  // is left empty for the king.
  set_up({{{S(9)}, {}, {H(10)}, {C(9)}, {S(10)}, {C(10)}, {D(13)}}}, {1, 0, 0, 0}, {-S(3)},
         {H(2), S(2)});
  SolitaireDragger* dragger = page->_dragger;
  for (Card* c : {board()->card_of(S(1)), board()->card_of(H(2))}) {
    // The strip of the card that no other card covers.
    const engine::Rect2 r = c->get_global_rect();
    const engine::Vector2 at = r.position + engine::Vector2(20, r.size.y / 2);
    input().press(at);
    frames(2);
    EXPECT_FALSE(dragger->is_dragging()) << c->get_name();
    input().release(at);
    frames(2);
  }
  // Presses that lift nothing are free, so the two moves below start from the full 500.
  EXPECT_EQ(board()->get_score(), 500);
  Card* two = board()->card_of(S(2));
  const engine::Vector2 at = centre(two);
  input().press(at);
  frames(2);
  // The press alone already lifts the card. Letting go at the same point is what makes it a tap,
  // which sends the card to its best place instead of dropping it.
  EXPECT_TRUE(dragger->is_dragging());
  input().release(at);
  seconds(0.6);
  EXPECT_EQ(two->get_parent(), board()->pile(0));
  Card* king = board()->card_of(D(13));
  // An empty column has no card to aim at, so the drag ends at the middle of its placeholder. The
  // returned time is waited out, with 0.6 seconds more for the card to settle.
  const double due =
      input().drag(centre(king), board()->deck(1)->placeholder_rect().get_center(), 0.3);
  seconds(due + 0.6);
  EXPECT_EQ(king->get_parent(), board()->deck(1));
  EXPECT_EQ(board()->get_score(), 498);
}

TEST_F(KlondikeTest, UncoveredCardsTurnUpAndUndoTurnsThemDown) {
  ASSERT_TRUE(open());
  start();
  for (bool run : {false, true}) {
    SCOPED_TRACE(run ? "a run" : "one card");
    if (run)
      set_up({{{-S(9), D(8), C(7)}, {C(9)}, {}, {}, {}, {}, {}}});
    else
      set_up({{{-S(9), D(7)}, {C(8)}, {}, {}, {}, {}, {}}});
    Card* under = board()->card_of(S(9));
    // Index 1 is the card lying directly on the face-down one. In the run case it is D(8), which
    // takes C(7) along to C(9); otherwise D(7) goes alone to C(8).
    Card* moved = board()->deck(0)->get_cards()[1];
    board()->tap(moved, board()->deck(0));
    seconds(0.8);
    EXPECT_EQ(moved->get_parent(), board()->deck(1));
    EXPECT_TRUE(under->is_face_up);
    // Turning up the uncovered card belongs to the move and costs no point of its own.
    EXPECT_EQ(board()->get_score(), 499);
    // A single undo must take back both halves of the move: the cards return and the card under
    // them is face down again.
    board()->undo();
    seconds(0.8);
    EXPECT_FALSE(under->is_face_up);
    EXPECT_EQ(values(board()->deck(0)).size(), run ? 3u : 2u);
    EXPECT_EQ(moved->get_parent(), board()->deck(0));
    EXPECT_EQ(board()->get_score(), 498);
  }
}

TEST_F(KlondikeTest, TapsPreferTheFoundationThenTheLongestRun) {
  ASSERT_TRUE(open());
  start();
  // The two of hearts fits the hearts foundation and the black three.
  set_up({{{H(2)}, {C(3)}, {S(8)}, {S(10), D(7), C(6)}, {}, {H(9), C(8)}, {}}}, {0, 1, 0, 0});
  // Column 1 would take the card as well, on C(3), so landing on the foundation shows which target
  // is preferred.
  board()->tap(board()->card_of(H(2)), board()->deck(0));
  seconds(0.6);
  EXPECT_EQ(board()->card_of(H(2))->get_parent(), board()->pile(1));
  // The run D7-C6 fits both black eights: the one on its own run of two wins over the first.
  board()->tap(board()->card_of(D(7)), board()->deck(3));
  seconds(0.6);
  EXPECT_EQ(board()->card_of(D(7))->get_parent(), board()->deck(5));
  // The card on top of the tapped one has to travel with it.
  EXPECT_EQ(board()->card_of(C(6))->get_parent(), board()->deck(5));
}

TEST_F(KlondikeTest, ATapWaitsUntilADrawHasLanded) {
  ASSERT_TRUE(open());
  start();
  set_up({{{H(2)}, {C(3)}, {}, {}, {}, {}, {}}}, {}, {-S(5)});
  board()->draw();
  // Drawing locks the board while the card is on its way.
  ASSERT_TRUE(board()->is_locked());
  // A tap on a locked board is dropped, not kept for later: after 0.6 seconds the card is still in
  // column 0, and only a second tap moves it.
  board()->tap(board()->card_of(H(2)), board()->deck(0));
  // Asking for the best move works even while the board is locked. The hearts foundation is empty,
  // so C(3) in column 1 is the target for H(2).
  EXPECT_EQ(board()->get_best_move(board()->card_of(H(2)), board()->deck(0)), board()->deck(1));
  seconds(0.6);
  EXPECT_EQ(board()->card_of(H(2))->get_parent(), board()->deck(0));
  board()->tap(board()->card_of(H(2)), board()->deck(0));
  seconds(0.6);
  EXPECT_EQ(board()->card_of(H(2))->get_parent(), board()->deck(1));
  // Neither a card of another holder nor a holder out of range is a move.
  EXPECT_EQ(board()->get_best_move(board()->card_of(H(2)), board()->deck(0)), nullptr);
  // Columns are numbered 0 to 6, so 7 is the first index out of range and gives null rather than a
  // holder.
  EXPECT_EQ(board()->holder_of(solitaire::TargetKind::COLUMN, 7), nullptr);
  EXPECT_EQ(board()->holder_of(solitaire::TargetKind::NONE, 0), nullptr);
  EXPECT_EQ(board()->holder_of(solitaire::TargetKind::FOUNDATION, 3), board()->pile(3));
}

// The board restores each fixture so that its own snapshot names every card where the file did.
TEST_F(KlondikeTest, LoadAndSnapshotKeepEveryCard) {
  ASSERT_TRUE(open());
  start();
  for (const char* name : {"empty_waste.sav", "empty_stock.sav", "mid_game.sav"}) {
    SCOPED_TRACE(name);
    // Finishes the engine's pending file writes before the test writes a file by other means.
    engine::flush_file_writes();
    // The stream is a temporary that closes at the end of this statement, so the whole fixture is
    // on disk before it is opened for reading.
    std::ofstream(dir.file("fixture.sav"))
        << testsupport::fixture_file(std::string("g_klondike_solitaire/") + name);
    auto file = engine::FileAccess::open(dir.file("fixture.sav"), engine::FileAccess::Mode::kRead);
    ASSERT_TRUE(file);
    KSSerializer serializer;
    // A failed read or a snapshot of another type gives null here, which the next check catches.
    auto s = std::dynamic_pointer_cast<KSSnapshot>(serializer.deserialize(*file));
    ASSERT_TRUE(s);
    ASSERT_TRUE(board()->load(s));
    seconds(0.6);
    // The table is compared through a second snapshot taken from the live board, so a card lost or
    // turned over by the load shows up as a difference.
    auto back = std::dynamic_pointer_cast<KSSnapshot>(board()->create_snapshot());
    EXPECT_EQ(back->decks, s->decks);
    EXPECT_EQ(back->piles, s->piles);
    EXPECT_EQ(back->stock_main, s->stock_main);
    EXPECT_EQ(back->stock_side, s->stock_side);
    EXPECT_EQ(board()->get_score(), s->header.score);
  }
}

TEST_F(KlondikeTest, ALoadOfFiftyOneFoundationCardsLeavesUndoOff) {
  ASSERT_TRUE(open());
  start();
  // 13 + 13 + 13 + 12 puts 51 cards home and leaves D(13) alone in column 0, one tap from the win.
  set_up({{{D(13)}, {}, {}, {}, {}, {}, {}}}, {13, 13, 13, 12});
  int on_piles = 0;
  for (int i = 0; i < 4; ++i) on_piles += board()->pile(i)->get_card_count();
  EXPECT_EQ(on_piles, 51);
  EXPECT_FALSE(board()->can_undo());
  // The button is given a moment to follow the board's state before it is read.
  seconds(0.2);
  EXPECT_TRUE(page->_undo_button->is_disabled());
  // The last king home wins at the end of that frame.
  board()->tap(board()->card_of(D(13)), board()->deck(0));
  seconds(1.5);
  EXPECT_EQ(page->game->state(), State::STOPPED);
}

TEST_F(KlondikeTest, NotLostWhileTheStockOrWasteHoldsACard) {
  ASSERT_TRUE(open());
  start();
  // All seven columns end in a black card, so none can go on another; there is no ace for a
  // foundation, no king, and no empty column.
  const std::array<std::vector<int>, 7> stuck{
      {{S(9)}, {C(9)}, {S(10)}, {C(10)}, {S(12)}, {C(12)}, {S(11)}}};
  set_up(stuck, {}, {}, {S(2)});
  // No move has been made that would lead to a check, so the test asks for one directly.
  board()->check_state_now();
  seconds(0.2);
  EXPECT_EQ(page->game->state(), State::STARTED);
  // The same columns without the waste card. S(2) had no place to go either, so its mere presence
  // is what kept the game going.
  set_up(stuck);
  board()->check_state_now();
  seconds(1.5);
  EXPECT_EQ(page->game->state(), State::STOPPED);
}

}  // namespace
}  // namespace app::klondike_test
