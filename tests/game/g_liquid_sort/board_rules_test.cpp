/*
 * Checks the decisions behind a tap, and the board's geometry, as plain functions of a model, a
 * queue and sizes. Queued pours have been decided but may not be in the model yet, so sources,
 * room and targets are judged on projected contents: the model with the waiting pours played in
 * order. A tube lists its layers from bottom to top, and a queued pour gives source, target,
 * amount, colour and whether the model already holds it.
 */
#include "game/g_liquid_sort/liquid_board_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

using Tubes = std::vector<LiquidModel::Tube>;
using Queue = LiquidBoardRules::Queue;
using Action = LiquidBoardRules::TapAction;

// Capacity and tubes are set by hand, so the numbers in a test do not depend on the difficulty
// passed to the constructor.
LiquidModel model_of(int capacity, Tubes tubes) {
  LiquidModel m(Difficulty::MODERATE);
  m.capacity = capacity;
  m.tubes = std::move(tubes);
  return m;
}

// Projects every tube separately against the same queue, so a case can compare the whole board at
// once.
Tubes projected_all(const LiquidModel& m, const Queue& q) {
  Tubes out(m.tubes.size());
  for (int i = 0; i < int(m.tubes.size()); ++i)
    LiquidBoardRules::projected(m, q, i, out[size_t(i)]);
  return out;
}

TEST(LiquidBoardRulesTest, ProjectionPlaysTheQueuedPoursTheModelHasNotTaken) {
  const LiquidModel m = model_of(4, {{0, 1, 1}, {2}, {}, {3, 3, 3, 3}});
  struct Case {
    const char* name;
    Queue queue;
    Tubes expected;
  };
  // In the chain, tube 2 first takes two layers of 1 from tube 0 and then the 2 from tube 1,
  // ending as 1, 1, 2. With the head marked as applied only the second pour plays, so tube 0 keeps
  // its layers.
  const Case cases[] = {
      {"nothing queued", {}, {{0, 1, 1}, {2}, {}, {3, 3, 3, 3}}},
      {"one pour", {{0, 2, 2, 1}}, {{0}, {2}, {1, 1}, {3, 3, 3, 3}}},
      {"a chain through one tube",
       {{0, 2, 2, 1}, {1, 2, 1, 2}},
       {{0}, {}, {1, 1, 2}, {3, 3, 3, 3}}},
      // The playing pour the model already holds is not played twice.
      {"an applied head", {{0, 2, 2, 1, true}, {1, 2, 1, 2}}, {{0, 1, 1}, {}, {2}, {3, 3, 3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(projected_all(m, c.queue), c.expected);
  }
}

TEST(LiquidBoardRulesTest, PoursAndSourcesAreDecidedOnProjectedContents) {
  // Capacity 3: tube 1 has room for one layer in the model, none once the queued pour has played.
  const LiquidModel m = model_of(3, {{0, 2, 2}, {1, 1}, {1}, {}});
  // Once this has played, tube 1 holds three layers and is full, while tube 2 is empty.
  const Queue queue = {{2, 1, 1, 1}};
  // Tube 0 has two layers of 2 on top, but the model shows room for only one of them.
  EXPECT_EQ(m.pour_amount(0, 1), 1);
  EXPECT_EQ(LiquidBoardRules::projected_pour_amount(m, queue, 0, 1), 0);
  // Onto any colour, as far as the projected room goes.
  EXPECT_EQ(LiquidBoardRules::projected_pour_amount(m, queue, 0, 2), 2);
  // A tube cannot pour into itself.
  EXPECT_EQ(LiquidBoardRules::projected_pour_amount(m, queue, 0, 0), 0);
  // A queued source may not be picked; a queued target may, and pours its inflow too.
  EXPECT_FALSE(LiquidBoardRules::may_be_source(m, queue, 2));
  EXPECT_TRUE(LiquidBoardRules::may_be_source(m, queue, 1));
  EXPECT_EQ(LiquidBoardRules::projected_pour_amount(m, queue, 1, 3), 3);
  EXPECT_FALSE(LiquidBoardRules::may_be_source(m, queue, 3));
  EXPECT_TRUE(LiquidBoardRules::is_valid_target(m, queue, 0, 2));
  EXPECT_FALSE(LiquidBoardRules::is_valid_target(m, queue, 0, 1));
  // A source of -1 means that nothing is selected, so no tube is a target.
  EXPECT_FALSE(LiquidBoardRules::is_valid_target(m, queue, -1, 2));
}

TEST(LiquidBoardRulesTest, TheFiveRulesOfATap) {
  const LiquidModel m = model_of(3, {{0, 2, 2}, {1, 1, 1}, {1}, {}});
  struct Case {
    const char* name;
    Queue queue;
    int selection, tapped;
    Action action;
    // The selection after the tap, with -1 for none.
    int after;
  };
  // The queue changes the answer for the same tap: tube 3 is empty in the model and refused as a
  // source, but with a pour into it waiting it counts as holding a layer and can be selected.
  const Case cases[] = {
      {"no tube clears", {}, 0, -1, Action::CLEAR, -1},
      {"the selected tube clears", {}, 0, 0, Action::CLEAR, -1},
      {"a first tap selects a source", {}, -1, 2, Action::SELECT, 2},
      {"an empty tube is no source", {}, -1, 3, Action::KEEP, -1},
      {"a queued source is no source", {{2, 3, 1, 1}}, -1, 2, Action::KEEP, -1},
      {"a queued target is", {{2, 3, 1, 1}}, -1, 3, Action::SELECT, 3},
      {"a pour with room queues", {}, 0, 2, Action::QUEUE, -1},
      {"a full target is selected instead", {}, 0, 1, Action::SELECT, 1},
      // Tube 2 pours first and is filled again: no room, and no source while queued.
      {"a full target that is no source keeps the selection",
       {{2, 3, 1, 1}, {1, 2, 3, 1}},
       0,
       2,
       Action::KEEP,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tap = LiquidBoardRules::decide_tap(m, c.queue, c.selection, c.tapped);
    EXPECT_EQ(tap.action, c.action);
    EXPECT_EQ(tap.selection, c.after);
  }
  // A queued pour fixes the amount and the projected top colour.
  const auto tap = LiquidBoardRules::decide_tap(m, {{2, 3, 1, 1}}, 0, 3);
  ASSERT_EQ(tap.action, Action::QUEUE);
  EXPECT_EQ(tap.pour.source, 0);
  EXPECT_EQ(tap.pour.target, 3);
  EXPECT_EQ(tap.pour.amount, 2);
  EXPECT_EQ(tap.pour.color_idx, 2);
  EXPECT_FALSE(tap.pour.applied);
}

TEST(LiquidBoardRulesTest, UndoAndTheWinWaitForAnEmptyQueue) {
  // Empty tubes do not stand in the way of a win.
  const LiquidModel sorted = model_of(3, {{0, 0, 0}, {}, {1, 1, 1}});
  EXPECT_TRUE(LiquidBoardRules::is_won(sorted, {}));
  EXPECT_FALSE(LiquidBoardRules::is_won(sorted, {{0, 1, 3, 0}}));
  // A single colour is not enough: its layers are still split over two tubes.
  EXPECT_FALSE(LiquidBoardRules::is_won(model_of(3, {{0, 0}, {0}}), {}));
  EXPECT_TRUE(LiquidBoardRules::can_undo(1, {}));
  EXPECT_FALSE(LiquidBoardRules::can_undo(0, {}));
  // A waiting pour refuses the undo even with three states to go back to.
  EXPECT_FALSE(LiquidBoardRules::can_undo(3, {{0, 1, 3, 0}}));
}

// The time is 0.11 s a layer, held between 0.22 and 0.62 s. Three layers give 0.33 s, one is
// raised from 0.11 to 0.22 and six are cut from 0.66 to 0.62.
TEST(LiquidBoardRulesTest, LevelTimeIsClamped) {
  for (auto [layers, seconds] :
       {std::pair{1, 0.22}, {2, 0.22}, {3, 0.33}, {5, 0.55}, {6, 0.62}, {13, 0.62}})
    EXPECT_NEAR(LiquidBoardRules::level_time(layers), seconds, 1e-9) << layers;
}

TEST(LiquidBoardRulesTest, LayoutOfEachDifficulty) {
  struct Case {
    int tubes;
    float height;
    int columns, rows;
  };
  const engine::Vector2 board{720, 936};
  // Six and seven tubes lie on either side of the change from three columns to five. A single tube
  // still gets a grid three columns wide.
  for (const Case& c : {Case{6, 176, 3, 2}, Case{10, 228, 5, 2}, Case{15, 280, 5, 3},
                        Case{7, 176, 5, 2}, Case{1, 176, 3, 1}}) {
    SCOPED_TRACE(c.tubes);
    const auto l = LiquidBoardRules::layout(c.tubes, board, c.height);
    EXPECT_EQ(l.columns, c.columns);
    EXPECT_EQ(l.rows, c.rows);
    EXPECT_FLOAT_EQ(l.tube_width, 0.14f * 720);
    EXPECT_FLOAT_EQ(l.cell_width, 0.14f * 720 + 28);
    // 888 is the board's height less 48. Three rows of tubes 280 high would need 308 each, so they
    // are squeezed to 296; two rows of 228 fit at 256.
    EXPECT_FLOAT_EQ(l.cell_height, std::min(888.0f / float(c.rows), c.height + 28));
    // The grid is centred; a short last row starts at the left.
    EXPECT_FLOAT_EQ(l.origin.x * 2 + float(c.columns) * l.cell_width, 720);
    const engine::Rect2 first = l.tube_rect(0), last = l.tube_rect(c.tubes - 1);
    EXPECT_FLOAT_EQ(first.position.y, l.origin.y + 6);
    EXPECT_FLOAT_EQ(first.size.y, c.height);
    // For seven tubes the last index is 6, and 6 % 5 puts it on column 1 of the second row.
    EXPECT_FLOAT_EQ(last.position.x,
                    first.position.x + float((c.tubes - 1) % c.columns) * l.cell_width);
    EXPECT_FLOAT_EQ(last.position.y, first.position.y + float(c.rows - 1) * l.cell_height);
  }
  // A narrow board: cells shrink to the width, tubes keep 28 apart.
  const auto narrow = LiquidBoardRules::layout(15, {300, 600}, 280);
  // At full size five cells would take 5 x (42 + 28) = 350, more than the 252 left between the
  // margins. Each cell becomes 50.4 wide and its tube 22.4.
  EXPECT_FLOAT_EQ(narrow.cell_width, (300 - 48) / 5.0f);
  EXPECT_FLOAT_EQ(narrow.tube_width, narrow.cell_width - 28);
  EXPECT_FLOAT_EQ(narrow.cell_height, (600 - 48) / 3.0f);
  // The height is not scaled: the tube keeps the 280 asked for even though the rows are now 184
  // apart.
  EXPECT_FLOAT_EQ(narrow.tube_rect(0).size.y, 280);
}

TEST(LiquidBoardRulesTest, TheLiftedMouthStandsOverTheTarget) {
  const engine::Rect2 target(300, 500, 100, 176);
  const engine::Vector2 source{100, 176};
  const float pivot = 176 * 0.62f;
  const engine::Vector2 right = LiquidBoardRules::pour_place(target, source, pivot, 0.45f);
  // Tilting by 0.45 about a point 109.12 below the mouth carries the mouth about 47.5 to the
  // right. The tube is therefore placed that much left of centred, at about 252.5, which brings
  // the mouth over the target's middle at 350.
  EXPECT_FLOAT_EQ(right.x, 300 + 50 - 50 - pivot * std::sin(0.45f));
  EXPECT_FLOAT_EQ(right.y, 500 - 176 - 14);
  // Leaning left, the source stands right of the target; never above the margin.
  const engine::Vector2 left =
      LiquidBoardRules::pour_place(engine::Rect2(300, 100, 100, 176), source, pivot, -0.45f);
  EXPECT_GT(left.x, 300);
  // 100 - 176 - 14 would be -90, so the top margin of 24 takes over.
  EXPECT_FLOAT_EQ(left.y, 24);
}

// The last argument is the index to pass over, with -1 for none. Grown by 6, tube 0 reaches from
// -6 to 106 and tube 1 from 84 to 196, so x = 95 is in both and the answer depends on index order
// and on the skipped tube.
TEST(LiquidBoardRulesTest, HitsGrowBySixAndSkipThePouringTube) {
  const std::vector<engine::Rect2> rects = {{0, 0, 100, 100}, {90, 0, 100, 100}};
  EXPECT_EQ(LiquidBoardRules::hit_tube(rects, {-5, 50}, -1), 0);
  EXPECT_EQ(LiquidBoardRules::hit_tube(rects, {-7, 50}, -1), -1);
  EXPECT_EQ(LiquidBoardRules::hit_tube(rects, {95, 50}, -1), 0);  // first in index order
  EXPECT_EQ(LiquidBoardRules::hit_tube(rects, {95, 50}, 0), 1);
  EXPECT_EQ(LiquidBoardRules::hit_tube(rects, {195, 105}, -1), 1);
}

}  // namespace
}  // namespace app
