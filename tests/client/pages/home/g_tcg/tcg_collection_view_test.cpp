/*
 * Checks the album's ordering in two ways, then the selling of spare copies. The table tests call
 * sort_cards on six made-up cards, without the app. The album tests open the page over a prepared
 * collection of three rare and two common copies, then compare the order of the view's tiles with
 * the manager's cards and counts. The sell tests build on that fixture, since the spare copies
 * they sell come from the same collection.
 */
#include "client/pages/home/g_tcg/tcg_collection_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "g_tcg_fixture.h"
#include "global/gui/toast.h"

namespace app::tcg_test {
namespace {

using Key = TcgCollectionView::SortKey;

// --- the sort table on a small collection ----------------------------------------------------

engine::Ref<Tcg> card(int64_t id, Tcg::Rarity rarity) {
  // Only the id and rarity are filled in; the number owned reaches the sort through a callback
  // instead.
  auto c = engine::make_ref<Tcg>();
  c->id = id;
  c->rarity = rarity;
  return c;
}

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores.
struct SortCase {
  const char* name;
  Key key;
  bool ascending;
  std::vector<int64_t> ids;
};

class SortTableTest : public ::testing::TestWithParam<SortCase> {};

// The cards start as 5, 3, 1, 4, 2, 6, an order no case expects, so a sort that did nothing would
// fail every one.
TEST_P(SortTableTest, OrdersAsTheTableSays) {
  // id: rarity, owned. Ties: 1 and 4 are both common; 2, 3 and 5 all owned twice.
  std::vector<engine::Ref<Tcg>> cards{card(5, Tcg::RARE),   card(3, Tcg::COMMON),
                                      card(1, Tcg::COMMON), card(4, Tcg::EPIC),
                                      card(2, Tcg::RARE),   card(6, Tcg::COMMON)};
  const std::map<int64_t, int64_t> owned{{1, 0}, {2, 2}, {3, 2}, {4, 1}, {5, 2}, {6, 0}};
  const SortCase& c = GetParam();
  // Sorts the vector in place. An id missing from the map makes at() throw, which fails the test.
  TcgCollectionView::sort_cards(cards, c.key, c.ascending,
                                [&](int64_t id) { return owned.at(id); });
  std::vector<int64_t> ids;
  for (const auto& card : cards) ids.push_back(card->id);
  EXPECT_EQ(ids, c.ids);
}

// The direction turns only the chosen key. In CountDown, cards 2, 3 and 5 lead with two copies
// each; 3 comes first as the common one, then 2 and 5 by id. Card 4 follows with one copy, then 1
// and 6 with none.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortTableTest,
    ::testing::Values(SortCase{"IdUp", Key::ID, true, {1, 2, 3, 4, 5, 6}},
                      SortCase{"IdDown", Key::ID, false, {6, 5, 4, 3, 2, 1}},
                      SortCase{"RarityUp", Key::RARITY, true, {1, 3, 6, 2, 5, 4}},
                      // The id tie-break stays ascending.
                      SortCase{"RarityDown", Key::RARITY, false, {4, 2, 5, 1, 3, 6}},
                      SortCase{"CountUp", Key::COUNT, true, {1, 6, 4, 3, 2, 5}},
                      // Rarity, then id, both ascending.
                      SortCase{"CountDown", Key::COUNT, false, {3, 2, 5, 4, 1, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the album on the page -------------------------------------------------------------------

class AlbumTest : public GTcgTest {
 protected:
  // Each line is a card id and its copies, so this gives "3=3" and "1=2". SetUp writes it before
  // the app starts, as the services must find it then.
  std::string collection() const override {
    return "[card]\n0=0\n" + std::to_string(kRare) + "=3\n" + std::to_string(kCommon) + "=2\n";
  }
  TcgCollectionView* view() { return page->_collection_view; }
  // Reads the view's own tile list, not the grid's children; the first-press test checks that the
  // two agree.
  std::vector<int64_t> order() {
    std::vector<int64_t> ids;
    for (TcgDisplayButton* t : view()->tiles()) ids.push_back(t->get_tcg()->id);
    return ids;
  }
  // A failed ASSERT here leaves only this helper, and the calling test runs on.
  void open_album() {
    tap(page->_collection_button);
    ASSERT_TRUE(page->_collection_panel->is_open());
    frames(2);
  }
};

TEST_F(AlbumTest, StartsInTheCardListsOrderWithTheUpIconOnId) {
  std::vector<int64_t> listed;
  for (const engine::Ref<Tcg>& c : tcg->get_cards()) listed.push_back(c->id);
  EXPECT_EQ(order(), listed);
  EXPECT_EQ(view()->_sort_by_id_button->get_icon(), view()->up_icon);
  EXPECT_EQ(view()->_sort_by_rarity_button->get_icon(), nullptr);
}

// Pressing the active key flips its direction. The view starts on id ascending, so the first id
// press already gives descending, with the highest id, 30, in front. Count is a new key, so it
// starts ascending and needs a second press.
TEST_F(AlbumTest, TheFirstIdPressSortsDescendingAndANewKeyStartsAscending) {
  open_album();
  tap(view()->_sort_by_id_button);
  ASSERT_FALSE(order().empty());
  EXPECT_EQ(order().front(), 30);
  EXPECT_EQ(view()->_sort_by_id_button->get_icon(), view()->down_icon);
  // The grid shows that order: the last card at the top left, the next beside it.
  frames(2);
  EXPECT_EQ(view()->_grid->get_child(0), view()->tiles()[0]);
  EXPECT_LT(view()->tiles()[0]->get_position().x, view()->tiles()[1]->get_position().x);
  // The last tile lies in a lower row than the first.
  EXPECT_LT(view()->tiles()[0]->get_position().y, view()->tiles().back()->get_position().y);
  tap(view()->_sort_by_count_button);
  EXPECT_TRUE(view()->sort_ascending());
  EXPECT_EQ(view()->_sort_by_count_button->get_icon(), view()->up_icon);
  EXPECT_EQ(view()->_sort_by_id_button->get_icon(), nullptr);
  tap(view()->_sort_by_count_button);
  EXPECT_FALSE(view()->sort_ascending());
  // Most copies first: the rare card (3), then the common one (2).
  EXPECT_EQ(order()[0], kRare);
  EXPECT_EQ(order()[1], kCommon);
}

TEST_F(AlbumTest, WithTheCountSortADrawMovesTheNewCards) {
  // The album stays closed here, and the draw goes straight to the manager, so the view has to
  // follow the change in counts by itself.
  view()->sort(Key::COUNT, false);
  tcg->count = 10;
  const std::vector<engine::Ref<Tcg>> drawn = tcg->draw_cards(1);
  ASSERT_EQ(drawn.size(), 10u);
  frames(1);
  // The owned cards lead, each no less owned than the next.
  const std::vector<int64_t> ids = order();
  // Comparing neighbours is enough to prove that the whole list never rises.
  for (size_t i = 1; i < ids.size(); ++i)
    EXPECT_GE(tcg->get_acquired_count(ids[i - 1]), tcg->get_acquired_count(ids[i])) << i;
  for (const auto& c : drawn) {
    // A missing id gives ids.size(), which can't be below owned_cards, so it fails too.
    const size_t at = std::find(ids.begin(), ids.end(), c->id) - ids.begin();
    size_t owned_cards = 0;
    for (int64_t id : ids) owned_cards += tcg->get_acquired_count(id) > 0;
    // Owned tiles must fill the indexes from 0 to owned_cards - 1. With the two cards owned at
    // first and eight new ones, each drawn card has to be within the first ten.
    EXPECT_LT(at, owned_cards) << c->id;
  }
}

TEST_F(AlbumTest, LockedTilesAreDimmedAndTakeNoPress) {
  open_album();
  TcgDisplayButton* locked = nullptr;
  TcgDisplayButton* owned = nullptr;
  for (TcgDisplayButton* t : view()->tiles()) {
    if (t->get_tcg()->id == kRare) owned = t;
    // Keeps the first tile with no copies.
    if (tcg->get_acquired_count(t->get_tcg()->id) == 0 && !locked) locked = t;
  }
  ASSERT_TRUE(locked && owned);
  EXPECT_TRUE(locked->is_disabled());
  EXPECT_TRUE(locked->_overlay->is_visible());
  EXPECT_TRUE(locked->_locked_view->is_visible());
  EXPECT_FALSE(owned->is_disabled());
  EXPECT_FALSE(owned->_locked_view->is_visible());
  int presses = 0;
  // The tap lands on the tile itself, so a count of 0 shows that its disabled state blocks the
  // signal.
  locked->pressed.connect(locked, [&] { ++presses; });
  tap(locked);
  EXPECT_EQ(presses, 0);
  // Square tiles.
  EXPECT_EQ(owned->get_size().x, owned->get_size().y);
}

// --- the sell panel --------------------------------------------------------------------------

class SellTest : public AlbumTest {
 protected:
  TcgSellPanel* sell_panel() { return view()->_sell_panel; }
  // Looks for a toast whose message matches exactly; children of other types are skipped.
  bool shows_toast(const std::string& message) {
    for (int i = 0; i < toasts->get_child_count(); ++i)
      if (auto* t = dynamic_cast<Toast*>(toasts->get_child(i)); t && t->message == message)
        return true;
    return false;
  }
  void open_sell() {
    open_album();
    tap(view()->_sell_redundant_button);
    ASSERT_TRUE(sell_panel()->is_open());
  }
};

TEST_F(SellTest, ListsTheDuplicatesAndPaysTheirPrice) {
  coins->count = 0;
  open_sell();
  // One entry for each kind of card with spares, not for each copy. Three copies are for sale, two
  // rare and one common, and together they bring 70 coins.
  EXPECT_EQ(sell_panel()->_grid->get_child_count(), 2);
  EXPECT_EQ(sell_panel()->_amount_label->get_text(), "可换取 70 金币");
  ASSERT_FALSE(sell_panel()->_sell_button->is_disabled());
  tap(sell_panel()->_sell_button);
  // One copy of each card is kept: 3 falls to 1 and 2 falls to 1.
  EXPECT_EQ(tcg->get_acquired_count(kRare), 1);
  EXPECT_EQ(tcg->get_acquired_count(kCommon), 1);
  EXPECT_EQ(coins->count, 70);
  // The sale closes the album too.
  EXPECT_FALSE(sell_panel()->is_open());
  EXPECT_FALSE(page->_collection_panel->is_open());
  EXPECT_TRUE(shows_toast("成功换取 70 金币"));

  // Nothing left to sell.
  tap(page->_collection_button);
  tap(view()->_sell_redundant_button);
  EXPECT_EQ(sell_panel()->_amount_label->get_text(), "可换取 0 金币");
  EXPECT_TRUE(sell_panel()->_sell_button->is_disabled());
  EXPECT_EQ(sell_panel()->_grid->get_child_count(), 0);
}

TEST_F(SellTest, AFullWalletSellsNothing) {
  coins->count = coins->capacity;
  open_sell();
  EXPECT_TRUE(sell_panel()->_sell_button->is_disabled());
  // The disabled button can't be pressed, so sell is called directly to reach its own refusal,
  // which must leave both the copies and the coins as they were.
  sell_panel()->sell();
  EXPECT_TRUE(shows_toast(":FULL"));
  EXPECT_EQ(tcg->get_acquired_count(kRare), 3);
  EXPECT_EQ(tcg->get_acquired_count(kCommon), 2);
  EXPECT_EQ(coins->count, coins->capacity);
}

}  // namespace
}  // namespace app::tcg_test
