// The Zuziver Erarev board in a headless tree: new boards, drops that return, pops and the
// combo, the roll forward of an emptied shelf, revive, and snapshots.
#include "game/g_zuziver_erarev/sf_board.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/headless_tree.h"
#include "game/g_zuziver_erarev/sf_shelf.h"

namespace app {
namespace {

using engine::Vector2;
constexpr int E = SfRules::EMPTY;

struct Fixture {
  engine::testing::HeadlessTree ht;
  SfBoard* board = nullptr;
  std::vector<engine::Ref<SfSnapshot>> snapshots;
  std::vector<int64_t> scores;
  int losses = 0;

  Fixture() {
    board = ht.root()->add_new_child<SfBoard>();
    board->set_seed(36);
    // What the game does with every combo change: a window long enough for the test.
    board->combo_updated.connect([this](int64_t) {
      board->combo_wait_time = 5;
      board->combo_time_left = 5;
    });
    board->snapshot_created.connect([this](engine::Ref<SfSnapshot> s) { snapshots.push_back(s); });
    board->score_updated.connect([this](int64_t s) { scores.push_back(s); });
    board->lost.connect([this] { ++losses; });
  }
  // An EASY board with these fronts and backs on the first shelves, the rest empty.
  void load(std::vector<int> fronts, std::vector<int> backs, int64_t score = 0) {
    fronts.resize(27, E);
    backs.resize(27, E);
    SfSnapshot s;
    s.score = score;
    s.difficulty = Difficulty::EASY;
    s.front_item_kinds = fronts;
    s.back_item_kinds = backs;
    board->load(s);
    ht.advance_frames(1);
  }
  Vector2 slot_centre(int shelf, int slot) const {
    return board->shelf(shelf)->slot(slot)->get_global_rect().get_center();
  }
  // Drags the front item of (shelf, slot) to the centre of (to_shelf, to_slot), then lets the
  // drop play out.
  void move(int shelf, int slot, int to_shelf, int to_slot) {
    SfItem* item = board->shelf(shelf)->get_front_item(slot);
    ASSERT_NE(item, nullptr);
    board->press_item(item, item->get_global_center());
    ASSERT_EQ(board->held_item(), item);
    board->drag_to(slot_centre(to_shelf, to_slot));
    board->release(slot_centre(to_shelf, to_slot));
    ASSERT_TRUE(ht.advance_until([&] { return !board->is_dropping(); }));
    ht.advance_frames(3);
  }
};

TEST(SfBoardTest, NewBoardsHaveTheirShelvesAndNoReadyTriple) {
  struct Case {
    engine::Ref<Difficulty> d;
    int shelves;
  };
  for (const Case& c :
       {Case{Difficulty::EASY, 9}, Case{Difficulty::MODERATE, 12}, Case{Difficulty::HARD, 15}}) {
    SCOPED_TRACE(c.d->name);
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      Fixture f;
      f.board->set_seed(seed);
      f.board->reset(c.d);
      ASSERT_EQ(f.board->shelf_count(), c.shelves);
      auto snap = f.board->snapshot();
      ASSERT_EQ(int(snap->front_item_kinds.size()), c.shelves * 3);
      ASSERT_EQ(int(snap->back_item_kinds.size()), c.shelves * 3);
      for (int s = 0; s < c.shelves; ++s) {
        const int* k = &snap->front_item_kinds[size_t(s * 3)];
        EXPECT_FALSE(k[0] == k[1] && k[1] == k[2]) << "shelf " << s;
        for (int i = 0; i < 3; ++i) EXPECT_LT(k[i], SfRules::kind_count(c.d->value));
      }
      EXPECT_EQ(f.board->get_score(), 0);
      EXPECT_EQ(f.board->get_combo(), 0);
    }
  }
}

TEST(SfBoardTest, DropsOnTheOwnSlotOrATakenFrontReturnTheItem) {
  Fixture f;
  f.load({1, 2, E, 3, 4, 5}, {});
  const auto before = f.board->snapshot();
  f.move(0, 0, 0, 0);  // its own slot
  f.move(0, 0, 1, 1);  // taken
  SfItem* item = f.board->shelf(0)->get_front_item(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->get_position(), SfSlot::front_position());
  EXPECT_EQ(item->get_z_index(), 0);
  EXPECT_EQ(f.board->held_item(), nullptr);
  ASSERT_EQ(f.snapshots.size(), 2u);
  for (const auto& s : f.snapshots) EXPECT_TRUE(s->same_as(*before));
}

TEST(SfBoardTest, PopsScoreThreeSixNineWhileTheComboLasts) {
  Fixture f;
  // Three pairs with their third item on the shelf beside them.
  f.load({0, 0, E, 0, 3, 4, 1, 1, E, 1, 5, 5, 2, 2, E, 2, 3, 3}, {});
  f.move(1, 0, 0, 2);
  EXPECT_EQ(f.board->get_combo(), 1);
  EXPECT_EQ(f.board->get_score(), 3);
  f.move(3, 0, 2, 2);
  EXPECT_EQ(f.board->get_score(), 9);
  f.move(5, 0, 4, 2);
  EXPECT_EQ(f.board->get_score(), 18);
  EXPECT_EQ(f.board->get_combo(), 3);
  // The combo runs out: the next pop starts again at 1.
  f.ht.advance_seconds(5.5);
  EXPECT_EQ(f.board->get_combo(), 0);
}

TEST(SfBoardTest, MovingTheLastFrontItemRollsTheShelfForwardAndRestocksIt) {
  Fixture f;
  f.load({1, E, E, 2, E, 3}, {4, 5, E});
  SfItem* moved = f.board->shelf(0)->get_front_item(0);
  SfItem* b0 = f.board->shelf(0)->get_back_item(0);
  SfItem* b1 = f.board->shelf(0)->get_back_item(1);
  EXPECT_TRUE(f.board->queue().empty());  // a loaded board starts with an empty queue
  f.move(0, 0, 1, 1);
  EXPECT_EQ(f.board->shelf(1)->get_front_item(1), moved);
  EXPECT_EQ(f.board->shelf(0)->get_front_item(0), b0);
  EXPECT_EQ(f.board->shelf(0)->get_front_item(1), b1);
  EXPECT_EQ(f.board->shelf(0)->get_front_item(2), nullptr);  // a gap comes forward as a gap
  // The back row was stocked by one draw from a fresh queue.
  EXPECT_EQ(int(f.board->queue().size()), 40 - 3);
  const auto snap = f.board->snapshot();
  EXPECT_EQ(snap->front_item_kinds[0], 4);
  EXPECT_EQ(snap->front_item_kinds[4], 1);
}

TEST(SfBoardTest, ReviveBringsEveryBackRowForwardAndRestocks) {
  Fixture f;
  f.board->reset(Difficulty::EASY);
  f.ht.advance_frames(1);
  const auto before = f.board->snapshot();
  f.board->revive();
  f.ht.advance_frames(4);
  const auto after = f.board->snapshot();
  EXPECT_EQ(after->front_item_kinds, before->back_item_kinds);
  for (int s = 0; s < 9; ++s) {
    const int* k = &after->back_item_kinds[size_t(s * 3)];
    EXPECT_FALSE(k[0] == E && k[1] == E && k[2] == E) << "shelf " << s << " not restocked";
  }
}

TEST(SfBoardTest, BackItemsTakeNoPressAndLoadLaysOutExactly) {
  Fixture f;
  f.load({E, E, E, 1}, {2, 3, 4});
  // A shelf saved with an empty front row keeps it.
  f.ht.advance_frames(3);
  EXPECT_EQ(f.board->shelf(0)->front_item_count(), 0);
  f.board->press_item(f.board->shelf(0)->get_back_item(0), {});
  EXPECT_EQ(f.board->held_item(), nullptr);
  const auto snap = f.board->snapshot();
  EXPECT_EQ(snap->back_item_kinds[0], 2);
  EXPECT_EQ(snap->front_item_kinds[3], 1);
  EXPECT_EQ(snap->front_item_kinds[26], E);
}

TEST(SfBoardTest, ADropOnAFullBoardSendsLostAndNoSnapshot) {
  Fixture f;
  std::vector<int> fronts;
  for (int i = 0; i < 27; ++i) fronts.push_back(i % 6);  // full, no shelf of one kind
  f.load(fronts, {});
  f.move(0, 0, 1, 0);
  EXPECT_EQ(f.losses, 1);
  EXPECT_TRUE(f.snapshots.empty());
}

}  // namespace
}  // namespace app
