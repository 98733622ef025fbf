// The Spider table in the app: the deal, runs dragged and refused, completed runs and the lock
// they hold, deals and their undo, the loss test, hints and loads.
#include <algorithm>
#include <fstream>
#include <set>

#include "client/pages/home/g_spider_solitaire/ss_serializer.h"
#include "engine/io/file_access.h"
#include "spider_fixture.h"
#include "support/save_game_fixture.h"

namespace app::spider_test {
namespace {

// A column of a completed run but for its ace: king to two of hearts over a face-down card.
std::vector<int> hearts_to_two() {
  std::vector<int> v{-C(4)};
  for (int r = 13; r >= 2; --r) v.push_back(H(r));
  return v;
}

TEST_F(SpiderTest, ANewDealPerDifficulty) {
  ASSERT_TRUE(open());
  start();
  for (int d : {0, 1, 2}) {
    SCOPED_TRACE(d);
    board()->reset(Difficulty::from_value(d));
    seconds(0.1);
    std::vector<int> all;
    int dealt = 0;
    for (int i = 0; i < 10; ++i) {
      const std::vector<int> v = values(i);
      EXPECT_EQ(int(v.size()), spider::DECK_INIT_LENGTH[size_t(i)]);
      for (size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k] > 0, k + 1 == v.size());
      dealt += int(v.size());
      for (int x : v) all.push_back(std::abs(x));
    }
    EXPECT_EQ(dealt, 54);
    EXPECT_EQ(board()->stock()->get_card_count(), 50);
    for (int x : board()->stock()->get_card_values()) {
      EXPECT_LT(x, 0);
      all.push_back(-x);
    }
    std::vector<int> want = spider::ordered_values(d);
    std::sort(all.begin(), all.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(all, want);
    EXPECT_EQ(board()->get_score(), 500);
    EXPECT_FALSE(board()->can_undo());
    EXPECT_TRUE(board()->stock()->button()->is_visible());
    EXPECT_EQ(board()->stock()->button()->get_size().y, 144);
    // Every copy has its own name, for scenarios.
    std::set<std::string> names;
    for (int i = 0; i < 10; ++i)
      for (Card* c : board()->deck(i)->get_cards()) names.insert(c->get_name());
    for (Card* c : board()->stock()->holder()->get_cards()) names.insert(c->get_name());
    EXPECT_EQ(names.size(), 104u);
  }
}

TEST_F(SpiderTest, APressWhileDealingIsIgnored) {
  ASSERT_TRUE(open());
  start();
  tap(board()->stock()->button());
  ASSERT_TRUE(board()->is_locked());
  Card* top = board()->deck(4)->tail();
  const engine::Rect2 r = top->get_global_rect();
  input().press(r.position + engine::Vector2(r.size.x / 2, 10));
  frames(2);
  EXPECT_FALSE(page->_dragger->is_dragging());
  input().release(r.position + engine::Vector2(r.size.x / 2, 10));
  seconds(1.2);
  EXPECT_FALSE(board()->is_locked());
  EXPECT_EQ(board()->stock()->get_card_count(), 40);
  // The same press on the same kind of card lifts it once the deal is over.
  Card* now = board()->deck(4)->tail();
  const engine::Rect2 n = now->get_global_rect();
  input().press(n.position + engine::Vector2(n.size.x / 2, 10));
  frames(2);
  EXPECT_TRUE(page->_dragger->is_dragging());
  input().release(n.position + engine::Vector2(n.size.x / 2, 10));
  seconds(0.6);
}

TEST_F(SpiderTest, ARunOntoAnyHigherCardAndARefusedDrop) {
  ASSERT_TRUE(open());
  start();
  Decks d = stuck_decks();
  d[0] = {-S(4), H(6), H(5)};
  d[1] = {-S(1), C(7)};
  d[2] = {-D(9), D(3)};
  set_up(d, {-S(1), -S(2), -S(3), -S(4), -S(5), -S(6), -S(7), -S(8), -S(9), -S(10)});
  // Onto the three of diamonds: refused, silent, back where it was.
  drag(card(0, 1), 2);
  EXPECT_EQ(values(0), (std::vector<int>{-S(4), H(6), H(5)}));
  EXPECT_TRUE(toast_texts().empty());
  EXPECT_EQ(board()->get_score(), 500);
  drag(card(0, 1), 1);
  EXPECT_EQ(values(1), (std::vector<int>{-S(1), C(7), H(6), H(5)}));
  EXPECT_TRUE(card(1, 1)->is_disabled());
  EXPECT_FALSE(card(1, 2)->is_disabled());
  EXPECT_FALSE(card(1, 3)->is_disabled());
  // The uncovered four of spades turned up; undo turns it down again, for no point.
  EXPECT_EQ(values(0), (std::vector<int>{S(4)}));
  EXPECT_EQ(board()->get_score(), 499);
  board()->undo();
  seconds(0.9);
  EXPECT_EQ(values(0), (std::vector<int>{-S(4), H(6), H(5)}));
  EXPECT_EQ(values(1), (std::vector<int>{-S(1), C(7)}));
  EXPECT_EQ(board()->get_score(), 499);
  EXPECT_FALSE(board()->can_undo());
}

TEST_F(SpiderTest, ACompletedRunGoesToTheNextPile) {
  ASSERT_TRUE(open());
  start();
  Decks d = stuck_decks();
  d[0] = hearts_to_two();
  d[1] = {-S(3), H(1)};
  std::vector<int> stock;
  for (int i = 0; i < 10; ++i) stock.push_back(-S(5));
  set_up(d, stock, {1, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(board()->get_next_pile(), 1);
  board()->tap(card(1, 1), board()->deck(1));
  seconds(0.3);
  ASSERT_EQ(board()->deck(0)->get_card_count(), 14);  // the run is on its way
  ASSERT_TRUE(board()->is_locked());
  // Refused during the sequence: an undo, a deal, a press.
  board()->undo();
  board()->deal();
  board()->tap(card(9, -1), board()->deck(9));
  seconds(2);
  EXPECT_FALSE(board()->is_locked());
  EXPECT_EQ(board()->pile(1)->get_card_count(), 13);
  EXPECT_EQ(board()->pile(1)->tail()->value(), H(1));
  EXPECT_EQ(values(0), (std::vector<int>{C(4)}));  // the card beneath the king turned up
  EXPECT_EQ(board()->stock()->get_card_count(), 10);
  EXPECT_EQ(board()->get_score(), 600);
  EXPECT_FALSE(board()->can_undo());
  EXPECT_EQ(board()->get_next_pile(), 2);
  EXPECT_EQ(page->game->state(), State::STARTED);
}

// The ace of hearts tapped onto king to two of hearts completes a run with the given piles
// already filled; the card beneath the king and the ace's old column then show twos of diamonds.
void complete_last_run(SpiderTest& t, SSBoard* board, std::vector<int> piles, int* won, int* lost) {
  Decks d = stuck_decks();
  d[0] = hearts_to_two();
  d[0][0] = -D(2);
  d[1] = {-D(2), H(1)};
  auto s = engine::make_ref<SSSnapshot>();
  s->header.score = 500;
  s->header.difficulty = 2;
  s->decks = d;
  s->pile_suits = std::move(piles);
  ASSERT_TRUE(board->load(s));
  board->completed.connect(board, [won](int64_t) { ++*won; });
  board->lost.connect(board, [lost](int64_t) { ++*lost; });
  board->tap(board->deck(1)->tail(), board->deck(1));
  (void)t;
}

TEST_F(SpiderTest, TheEighthRunWins) {
  ASSERT_TRUE(open());
  start();
  int won = 0, lost = 0;
  complete_last_run(*this, board(), {1, 1, 2, 3, 3, 4, 4, 0}, &won, &lost);
  seconds(2.5);
  EXPECT_EQ(won, 1);
  EXPECT_EQ(lost, 0);
  EXPECT_NE(page->game->state(), State::STARTED);
}

TEST_F(SpiderTest, ARunLeavingNoMoveWithAnEmptyStockLoses) {
  ASSERT_TRUE(open());
  start();
  int won = 0, lost = 0;
  complete_last_run(*this, board(), {1, 0, 0, 0, 0, 0, 0, 0}, &won, &lost);
  seconds(2.5);
  EXPECT_EQ(won, 0);
  EXPECT_EQ(lost, 1);
  EXPECT_NE(page->game->state(), State::STARTED);
}

TEST_F(SpiderTest, DealsAndTheirUndo) {
  ASSERT_TRUE(open());
  start();
  Decks d = stuck_decks();
  d[3].clear();
  std::vector<int> stock;
  for (int i = 1; i <= 10; ++i) stock.push_back(-D(i));
  set_up(d, stock);
  int updates = 0;
  page->_game->board_updated.connect(page, [&] { ++updates; });
  tap(board()->stock()->button());
  seconds(1.2);
  // The top card (the ten) goes to column 1, the empty column takes one card.
  EXPECT_EQ(values(0).back(), D(10));
  EXPECT_EQ(values(3), (std::vector<int>{D(7)}));
  EXPECT_EQ(values(9).back(), D(1));
  EXPECT_EQ(board()->get_score(), 500);
  EXPECT_TRUE(board()->stock()->is_empty());
  EXPECT_EQ(updates, 1);
  // After the last deal nothing is declared, though no move remains.
  EXPECT_EQ(page->game->state(), State::STARTED);
  frames(2);
  EXPECT_FALSE(board()->stock()->button()->is_visible());
  board()->undo();
  seconds(1.2);
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(board()->stock()->get_card_count(), 10);
  for (int v : board()->stock()->get_card_values()) EXPECT_LT(v, 0);
  EXPECT_EQ(values(3), (std::vector<int>{}));
  board()->deal();
  seconds(1.2);
  // Column 1 now gets what column 10 had.
  EXPECT_EQ(values(0).back(), D(1));
  EXPECT_EQ(values(9).back(), D(10));
  EXPECT_EQ(board()->get_score(), 500);
}

// The six of clubs moves onto the seven of spades and uncovers a queen (fits a king) or a four
// (fits nothing).
class SpiderLossTest : public SpiderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpiderLossTest, AMoveLeavingNoFittingRunLosesCountingTheUncoveredCard) {
  const bool uncovered_fits = GetParam();
  ASSERT_TRUE(open());
  start();
  Decks d = stuck_decks();
  d[0] = {uncovered_fits ? -H(12) : -H(4), C(6)};
  d[1] = {-D(2), S(7)};
  set_up(d);
  board()->tap(card(0, 1), board()->deck(0));
  seconds(0.8);
  EXPECT_EQ(board()->get_score(), 499);
  EXPECT_EQ(page->game->state() == State::STARTED, uncovered_fits);
}

INSTANTIATE_TEST_SUITE_P(Uncovered, SpiderLossTest, ::testing::Bool());

TEST_F(SpiderTest, HintsLastUntilTheNextMoveAndFallBackToTheStock) {
  ASSERT_TRUE(open());
  start();
  Decks d = stuck_decks();
  d[0] = {H(9), S(6)};
  d[1] = {S(9), S(8), S(7)};
  set_up(d, {-H(1), -H(2), -H(3), -H(4), -H(5), -H(6), -H(7), -H(8), -H(9), -H(10)});
  board()->show_hint();
  EXPECT_TRUE(card(0, 1)->is_highlight());
  seconds(0.5);
  EXPECT_TRUE(card(0, 1)->is_highlight());
  board()->tap(card(0, 1), board()->deck(0));
  seconds(0.6);
  EXPECT_FALSE(board()->deck(1)->tail()->is_highlight());
  set_up(stuck_decks(), {-H(1), -H(2), -H(3), -H(4), -H(5), -H(6), -H(7), -H(8), -H(9), -H(10)});
  board()->show_hint();
  EXPECT_TRUE(board()->stock()->holder()->tail()->is_highlight());
  set_up(stuck_decks());
  board()->show_hint();
  EXPECT_TRUE(toasted("无可用提示"));
}

TEST_F(SpiderTest, LoadsRestorePilesAndLookLikeDeals) {
  ASSERT_TRUE(open());
  start();
  Decks d = stuck_decks();
  d[0] = hearts_to_two();
  d[1] = {-S(3), -H(1)};  // a face-down top turns up at once
  set_up(d, {}, {1, 2, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(board()->pile(0)->tail()->value(), S(1));
  EXPECT_EQ(board()->pile(1)->tail()->value(), H(1));
  EXPECT_TRUE(board()->pile(2)->is_empty());
  EXPECT_EQ(board()->get_next_pile(), 2);
  EXPECT_EQ(values(1), (std::vector<int>{-S(3), H(1)}));
  for (Card* c : board()->deck(0)->get_cards()) EXPECT_TRUE(c->large);
  EXPECT_EQ(card(0, 1)->get_scale().x, SSBoard::CARD_SCALE);
  board()->tap(card(1, 1), board()->deck(1));
  seconds(2.5);
  EXPECT_EQ(board()->pile(2)->get_card_count(), 13);
  // Every fixture comes back as its own snapshot.
  for (const char* name : {"mid_game.sav", "empty_stock.sav"}) {
    SCOPED_TRACE(name);
    std::ofstream(dir.file("fixture.sav"))
        << testsupport::fixture_file(std::string("g_spider_solitaire/") + name);
    auto file = engine::FileAccess::open(dir.file("fixture.sav"), engine::FileAccess::Mode::kRead);
    ASSERT_TRUE(file);
    SSSerializer serializer;
    auto s = std::dynamic_pointer_cast<SSSnapshot>(serializer.deserialize(*file));
    ASSERT_TRUE(s);
    ASSERT_TRUE(board()->load(s));
    seconds(0.3);
    auto back = std::dynamic_pointer_cast<SSSnapshot>(board()->create_snapshot());
    EXPECT_EQ(back->stock, s->stock);
    EXPECT_EQ(back->decks, s->decks);
    EXPECT_EQ(back->pile_suits, s->pile_suits);
    EXPECT_EQ(board()->get_score(), s->header.score);
  }
}

TEST_F(SpiderTest, RestartLeavesNoUndo) {
  ASSERT_TRUE(open());
  start();
  tap(board()->stock()->button());
  seconds(1.2);
  EXPECT_TRUE(board()->can_undo());
  board()->reset(Difficulty::from_value(0));
  seconds(0.2);
  EXPECT_FALSE(board()->can_undo());
  EXPECT_EQ(board()->stock()->get_card_count(), 50);
}

}  // namespace
}  // namespace app::spider_test
