/*
 * Loads a hand-made grid into a board inside a headless tree, presses cells and moves simulated
 * time on to see when tiles, step count and signals follow. A press changes the grid at once,
 * while the tiles catch up through tweens and the signals wait for those tweens. The fixture
 * records both signals from its constructor on. Since load itself reports a step count, tests
 * clear the record before checking what a press sends.
 */
#include "game/g_klotski/klotski_board.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/testing/headless_tree.h"
#include "game/g_klotski/klotski_tile.h"
#include "global/services/tween_manager.h"

namespace app {
namespace {

using Grid = KlotskiRules::Grid;

// Both nodes are children of the tree's root, so the plain pointers are good only while ht lives.
struct Fixture {
  engine::testing::HeadlessTree ht;
  KlotskiBoard* board = nullptr;
  TweenManager* tweens = nullptr;
  std::vector<int> steps;
  int solved = 0;

  Fixture() {
    tweens = ht.root()->add_new_child<TweenManager>();
    board = ht.root()->add_new_child<KlotskiBoard>();
    board->steps_updated.connect(board, [this](int s) { steps.push_back(s); });
    board->solved.connect(board, [this] { ++solved; });
  }
  // A 4 x 4 board one tile (index 15 - 1) and its row away from home, gap on (r, c).
  Grid grid(const KlotskiRules::Rows& rows) {
    Grid g;
    // A table the rules reject fails the test here. On success the gap and the unsolved count have
    // been derived from the rows as well.
    EXPECT_TRUE(KlotskiRules::from_rows(rows, g));
    return g;
  }
};

// The gap is on cell 12 (row 3, column 0). Pressing cell 15 slides tiles 12, 13 and 14 one cell
// left, which also solves the grid.
const KlotskiRules::Rows kGapOnColumnThree = {
    {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {-1, 12, 13, 14}};

TEST(KlotskiBoardTest, RunSlidesNearestTileFirstAndCountsOneStepWhenItsTweenEnds) {
  Fixture f;
  // Gap on (3, 0); rows mirrored so the gap sits on column 3 of row 0.
  const KlotskiRules::Rows rows = {{1, 2, 0, -1}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 3}};
  f.board->load(f.grid(rows), 0, nullptr);
  f.ht.advance_frames(2);
  f.steps.clear();
  KlotskiTile* col2 = f.board->tile_at(2);
  KlotskiTile* col1 = f.board->tile_at(1);
  KlotskiTile* col0 = f.board->tile_at(0);
  const float x2 = col2->get_position().x, x1 = col1->get_position().x;
  // Row 0 goes from 1, 2, 0, gap to gap, 1, 2, 0: three tiles move and the gap ends on the pressed
  // cell.
  f.board->press(0);
  // The model moved at once.
  EXPECT_EQ(f.board->tile_at(3), col2);
  EXPECT_EQ(f.board->tile_at(1), col0);
  EXPECT_EQ(f.board->grid().gap, 0);
  // Half way through the first 0.2 s step only column 2's tile moves.
  f.ht.advance_seconds(0.1);
  EXPECT_GT(col2->get_position().x, x2);
  EXPECT_FLOAT_EQ(col1->get_position().x, x1);
  EXPECT_TRUE(f.steps.empty());
  f.ht.advance_seconds(0.6);
  // One entry for three tiles, because a press counts as one step however long its run is.
  EXPECT_EQ(f.steps, std::vector<int>{1});
  for (int cell : {1, 2, 3})
    EXPECT_FLOAT_EQ(f.board->tile_at(cell)->get_position().x, f.board->cell_position(cell).x);
}

TEST(KlotskiBoardTest, PressOffTheGapsLinesDoesNothing) {
  Fixture f;
  f.board->load(f.grid(kGapOnColumnThree), 4, nullptr);
  f.steps.clear();
  const auto before = f.board->grid().cells;
  // Cell 5 is on row 1, column 1 and the gap on row 3, column 0, so they share no line and nothing
  // can slide.
  f.board->press(5);
  f.ht.advance_seconds(1);
  EXPECT_EQ(f.board->grid().cells, before);
  EXPECT_TRUE(f.steps.empty());
  EXPECT_EQ(f.board->steps(), 4);
}

TEST(KlotskiBoardTest, SolvedComesAfterTheLastTweenAndLaterPressesAreIgnored) {
  Fixture f;
  f.board->load(f.grid({{0, 1, 2}, {3, 4, 5}, {-1, 6, 7}}), 0, nullptr);
  f.ht.advance_frames(1);
  f.board->press(8);  // 6 and 7 slide left, one step
  // The grid is already solved while the tiles still move; the signal must wait until they have
  // arrived.
  EXPECT_TRUE(f.board->is_solved());
  EXPECT_EQ(f.solved, 0);
  f.ht.advance_seconds(0.3);
  EXPECT_EQ(f.solved, 0);
  f.ht.advance_seconds(0.3);
  EXPECT_EQ(f.solved, 1);
  const auto before = f.board->grid().cells;
  // Cell 5 is directly above the gap on cell 8, so this would be a legal slide on an unsolved
  // board. Only the solved state stops it.
  f.board->press(5);
  f.ht.advance_seconds(0.5);
  EXPECT_EQ(f.board->grid().cells, before);
  EXPECT_EQ(f.board->steps(), 1);
}

TEST(KlotskiBoardTest, RestoredSolvedBoardSendsSolvedAfterOneSecondUnlessReplaced) {
  Fixture f;
  f.board->load(KlotskiRules::solved_grid(3), 17, nullptr);
  EXPECT_EQ(f.steps.back(), 17);
  f.ht.advance_seconds(0.9);
  EXPECT_EQ(f.solved, 0);
  f.ht.advance_seconds(0.2);
  EXPECT_EQ(f.solved, 1);

  // A reset before the second is up cancels the pending `solved`.
  f.board->load(KlotskiRules::solved_grid(3), 0, nullptr);
  f.ht.advance_seconds(0.5);
  f.board->reset(3, nullptr);
  f.ht.advance_seconds(2);
  // Still the 1 from the first board: the second one was replaced after 0.5 s, and its signal did
  // not come in the 2 s that followed.
  EXPECT_EQ(f.solved, 1);
}

TEST(KlotskiBoardTest, ResetEndsRunningTweensWithoutTheirSteps) {
  Fixture f;
  f.board->load(f.grid(kGapOnColumnThree), 0, nullptr);
  f.board->press(15);
  f.ht.advance_seconds(0.1);
  f.board->reset(4, nullptr);
  // Cleared after the reset, so that an entry found below could only come from a tween that
  // outlived it.
  f.steps.clear();
  f.ht.advance_seconds(1);
  EXPECT_TRUE(f.steps.empty());
  EXPECT_EQ(f.board->steps(), 0);
}

TEST(KlotskiBoardTest, OverlappingPressesLeaveEveryTileOnItsCell) {
  // With tiles 0 and 1 in their usual places the first press would solve the board, and the two
  // after it would be ignored.
  Fixture f;
  // Tiles 0 and 1 swapped, so the board never comes out solved here.
  f.board->load(f.grid({{1, 0, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {-1, 12, 13, 14}}), 0, nullptr);
  f.ht.advance_frames(1);
  // Along the bottom row and straight back while the first run still moves its tiles.
  f.board->press(15);
  f.ht.advance_seconds(0.05);
  f.board->press(12);
  f.ht.advance_seconds(0.05);
  f.board->press(15);
  f.ht.advance_seconds(3);
  // Each press counts, even though the second one undoes the first and both later ones arrive
  // during a running slide.
  EXPECT_EQ(f.board->steps(), 3);
  for (int cell = 0; cell < 16; ++cell) {
    KlotskiTile* t = f.board->tile_at(cell);
    // The gap's cell has no tile.
    if (!t) continue;
    EXPECT_FLOAT_EQ(t->get_position().x, f.board->cell_position(cell).x) << cell;
    EXPECT_FLOAT_EQ(t->get_position().y, f.board->cell_position(cell).y) << cell;
  }
}

TEST(KlotskiBoardTest, AnimationOffCountsTheStepInThePressFrame) {
  Fixture f;
  // With the service off a slide takes no time, so one frame is enough for the step to be counted.
  f.tweens->enabled = false;
  f.board->load(f.grid(kGapOnColumnThree), 0, nullptr);
  f.board->press(15);
  f.ht.advance_frames(1);
  EXPECT_EQ(f.board->steps(), 1);
}

TEST(KlotskiBoardTest, PicturePiecesLeaveOutTheSeparations) {
  Fixture f;
  auto texture = engine::Texture::from_svg_text(
      "<svg xmlns='http://www.w3.org/2000/svg' width='576' height='576'>"
      "<rect width='576' height='576' fill='#369'/></svg>",
      576, 576);
  ASSERT_TRUE(texture);
  f.board->load(KlotskiRules::solved_grid(3), 0, texture);
  // 3 x 3 on 576: separation 8, tile (576 + 8) / 3 - 8.
  const float tile = (576.0f + 8) / 3 - 8;
  EXPECT_FLOAT_EQ(f.board->tile_size(), tile);
  KlotskiTile* t = f.board->tile_at(4);
  ASSERT_TRUE(t && t->has_texture());
  // Cell 4 is on column 1, so its region starts one tile and one separation in: 186.67 + 8 =
  // 194.67.
  EXPECT_FLOAT_EQ(t->get_region().position.x, tile + 8);
  EXPECT_FLOAT_EQ(t->get_region().size.x, tile);
}

}  // namespace
}  // namespace app
