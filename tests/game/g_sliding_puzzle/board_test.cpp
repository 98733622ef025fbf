// The Sliding Puzzle board in a headless tree: drags and swaps, which releases make a move, the
// combos of a move and the reinforced orbs they owe, loading, naming and cancellation.
#include "game/g_sliding_puzzle/sp_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/headless_tree.h"
#include "game/g_sliding_puzzle/sp_orb.h"
#include "support/counted_allocations.h"

namespace app {
namespace {

using Field = SpRules::Field;
using engine::Vector2;

// Five rows of six characters: '0'..'5' an element, '.' a checkerboard of WATER and LIGHT that
// never makes a run by itself.
Field parse(const char* rows) {
  Field f{};
  int i = 0;
  for (const char* p = rows; *p; ++p) {
    if (*p == ' ') continue;
    const int r = i / 6, c = i % 6;
    f[size_t(i)] =
        *p == '.' ? int8_t((r + c) % 2 ? SpElement::WATER : SpElement::LIGHT) : int8_t(*p - '0');
    ++i;
  }
  EXPECT_EQ(i, SpRules::CELL_COUNT);
  return f;
}

Vector2 centre(int row, int column) {
  return {column * SpOrb::SIZE + SpOrb::SIZE / 2, row * SpOrb::SIZE + SpOrb::SIZE / 2};
}

struct Fixture {
  engine::testing::HeadlessTree ht;
  engine::Random random{35};
  SpBoard* board = nullptr;
  std::vector<std::vector<SpElement>> combos;  // elements of each combo
  std::vector<int> combo_sizes;
  int reinforced_popped = 0;
  std::vector<int> moves;  // init_combo of each completed move
  int drags = 0;

  Fixture() {
    board = ht.root()->add_new_child<SpBoard>();
    board->set_random(&random);
    board->combo_made.connect([this](const std::vector<SpOrb*>& orbs) {
      combo_sizes.push_back(int(orbs.size()));
      for (SpOrb* o : orbs) reinforced_popped += o->is_reinforced() ? 1 : 0;
    });
    board->move_completed.connect([this](int init) { moves.push_back(init); });
    board->drag_started.connect([this] { ++drags; });
  }
  // Picks up the orb at `from`, moves the pointer through `path` one frame each, releases.
  void drag(int row, int column, const std::vector<std::pair<int, int>>& path) {
    board->pick_up(row * 6 + column);
    ht.advance_frames(1);
    for (auto [r, c] : path) {
      board->set_pointer(centre(r, c));
      ht.advance_frames(1);
    }
    SpOrb* held = board->get_dragged_orb();
    ASSERT_NE(held, nullptr);
    held->mouse_up.emit(held);
  }
  bool settle() {
    return ht.advance_until([&] { return !board->is_locked(); });
  }
  int reinforced_on_board() const {
    int n = 0;
    for (int i = 0; i < SpRules::CELL_COUNT; ++i) n += board->get_orb(i)->is_reinforced() ? 1 : 0;
    return n;
  }
};

TEST(SpBoardTest, ReleaseInTheOwnCellIsNoMove) {
  Fixture f;
  const Field field = parse("...... ...... ...... ...... ......");
  f.board->load(field);
  f.drag(2, 2, {{2, 2}});
  EXPECT_FALSE(f.board->is_locked());
  f.ht.advance_seconds(1);
  EXPECT_TRUE(f.moves.empty());
  EXPECT_EQ(f.board->get_snapshot(), field);
}

TEST(SpBoardTest, AwayAndBackIsOneMoveThatShiftsThePath) {
  Fixture f;
  // Four distinct elements on the loop, so nothing lines up.
  f.board->load(parse("02.... 45.... ...... ...... ......"));
  SpOrb* a = f.board->get_orb(0);
  f.drag(0, 0, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
  ASSERT_TRUE(f.settle());
  EXPECT_EQ(f.moves, std::vector<int>{0});
  const Field after = f.board->get_snapshot();
  EXPECT_EQ(after[0], 0);  // the held orb is back
  EXPECT_EQ(after[1], 5);  // (1, 1) moved up
  EXPECT_EQ(after[7], 4);  // (1, 0) moved right
  EXPECT_EQ(after[6], 2);  // (0, 1) ended below the start
  EXPECT_EQ(f.board->get_orb(0), a);
  // Names follow the cells.
  EXPECT_EQ(f.board->get_node_or_null("Orb0"), a);
  EXPECT_EQ(f.board->get_node_or_null("Orb6"), f.board->get_orb(6));
}

TEST(SpBoardTest, ADiagonalOrDistantCellSwapsAtOnce) {
  Fixture f;
  f.board->load(parse("0..... ...... ...2.. ...... ......"));
  f.drag(0, 0, {{2, 3}});
  const Field after = f.board->get_snapshot();
  EXPECT_EQ(after[SpRules::index_of(2, 3)], 0);
  EXPECT_EQ(after[0], 2);
  ASSERT_TRUE(f.settle());
}

TEST(SpBoardTest, AStartingLineStaysUntilTheFirstMoveWithASwap) {
  Fixture f;
  f.board->load(parse("000... ...... ...... ...... ......"));
  f.ht.advance_seconds(1);
  f.drag(4, 5, {{4, 5}});  // no swap
  f.ht.advance_seconds(1);
  EXPECT_TRUE(f.combo_sizes.empty());
  EXPECT_EQ(f.board->get_snapshot()[0], 0);
  f.drag(4, 5, {{4, 4}});  // a swap far from the line
  ASSERT_TRUE(f.settle());
  ASSERT_FALSE(f.combo_sizes.empty());
  EXPECT_EQ(f.combo_sizes[0], 3);
  ASSERT_EQ(f.moves.size(), 1u);
  EXPECT_EQ(f.moves[0], 1);
}

TEST(SpBoardTest, CombosOweReinforcedOrbsToTheRefill) {
  struct Case {
    const char* name;
    const char* field;
    std::vector<int> first_pass;
  };
  const Case cases[] = {
      {"a cross of 3 + 3", "..0... .000.. ..0... ...... ......", {5}},
      {"a line of five and a separate three", "00000. ...... 222... ...... ......", {5, 3}},
      {"two lines of five", "00000. ...... 22222. ...... ......", {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.board->load(parse(c.field));
    f.drag(4, 5, {{4, 4}});
    ASSERT_TRUE(f.settle());
    ASSERT_GE(f.combo_sizes.size(), c.first_pass.size());
    EXPECT_EQ(std::vector<int>(f.combo_sizes.begin(), f.combo_sizes.begin() + c.first_pass.size()),
              c.first_pass);
    // Every combo of five or more put one reinforced orb on the field; popped ones are gone.
    int made = 0;
    for (int size : f.combo_sizes) made += size >= 5 ? 1 : 0;
    EXPECT_GE(made, 1);
    EXPECT_EQ(f.reinforced_on_board(), made - f.reinforced_popped);
    EXPECT_EQ(f.board->reinforced_owed(), 0);
    // Loading brings none back.
    f.board->load(f.board->get_snapshot());
    EXPECT_EQ(f.reinforced_on_board(), 0);
  }
}

TEST(SpBoardTest, ResetAndLoadCancelAMoveInFlight) {
  Fixture f;
  f.board->load(parse("000... ...... ...... ...... ......"));
  f.drag(4, 5, {{4, 4}});
  EXPECT_TRUE(f.board->is_locked());
  const Field fresh = parse("...... ...... ...... ...... ......");
  f.board->load(fresh);
  EXPECT_FALSE(f.board->is_locked());
  f.ht.advance_seconds(2);
  EXPECT_TRUE(f.moves.empty());
  EXPECT_EQ(f.board->get_snapshot(), fresh);
  // A reset while an orb is held leaves no drag behind.
  f.board->pick_up(3);
  f.board->reset();
  EXPECT_EQ(f.board->get_dragged_orb(), nullptr);
  EXPECT_FALSE(f.board->is_locked());
  for (int i = 0; i < SpRules::CELL_COUNT; ++i) ASSERT_NE(f.board->get_orb(i), nullptr);
}

TEST(SpBoardTest, TheDragUpdateDoesNotAllocate) {
  Fixture f;
  f.board->load(parse("...... ...... ...... ...... ......"));
  f.board->pick_up(14);
  f.ht.advance_seconds(0.5);  // the lift's tween is over
  testsupport::count_allocations(true);
  for (int i = 0; i < 30; ++i) {
    // Within the own cell: the orb follows, nothing swaps.
    f.board->set_pointer(centre(2, 2) + Vector2(float(i % 7) * 5 - 15, float(i % 5) * 5 - 10));
    f.ht.advance_frames(1);
  }
  EXPECT_EQ(testsupport::count_allocations(false), 0);
  EXPECT_FALSE(f.board->has_swapped());
  EXPECT_NE(f.board->get_orb(14)->get_position(), Vector2(240, 240));
}

}  // namespace
}  // namespace app
