/*
 * Checks SnakeRules on its own, with no game, timer or tree. Most tests lay a five-unit snake,
 * move it with rotate() or advance(), and compare the outcome and the body's cells, listed head
 * first. The board is 17 columns by 27 rows centred on (0, 0), with y growing downwards. A plain
 * step records the tail it gives up, a growing step records nothing, and revive() backs up along
 * that record.
 */
#include "game/g_snake/snake_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace app {
namespace {

using Cell = SnakeRules::Cell;
using engine::Direction;
using Outcome = AdvanceOutcome;
using Picture = SnakeRules::BodyPicture;

std::vector<Cell> cells_of(const SnakeRules& s) {
  std::vector<Cell> out;
  for (const auto& u : s.units()) out.push_back(u.cell);
  return out;
}

std::vector<Cell> row(std::initializer_list<int> xs, int y = 0) {
  std::vector<Cell> out;
  for (int x : xs) out.push_back({x, y});
  return out;
}

// Every cell, row by row from the top, each row turning back at the wall; the head last.
std::vector<Cell> serpentine(int count) {
  std::vector<Cell> path;
  for (int y = -SnakeRules::BOUND_Y; y <= SnakeRules::BOUND_Y; ++y)
    for (int i = 0; i < SnakeRules::COL_COUNT; ++i) {
      // Rows alternate direction, so each one starts right below the end of the row before and the
      // path has no gap that assign() would refuse.
      const int x =
          (y + SnakeRules::BOUND_Y) % 2 == 0 ? i - SnakeRules::BOUND_X : SnakeRules::BOUND_X - i;
      path.push_back({x, y});
    }
  // Cuts the far end off, then the reversal makes the last cell kept the head. A count above
  // CELL_COUNT would make resize() pad the path with identical cells.
  path.resize(size_t(count));
  return {path.rbegin(), path.rend()};
}

SnakeRules fresh() {
  SnakeRules s;
  s.reset(5);
  return s;
}

TEST(SnakeRulesTest, ResetLaysFiveUnitsLeftOfTheCentreFacingRight) {
  const SnakeRules s = fresh();
  EXPECT_EQ(cells_of(s), row({0, -1, -2, -3, -4}));
  for (const auto& u : s.units()) EXPECT_EQ(u.facing, Direction::RIGHT);
  EXPECT_EQ(s.head_heading(), Direction::RIGHT);
  EXPECT_EQ(s.occupied_count(), 5);
  EXPECT_TRUE(s.tail_history().empty());
  EXPECT_FALSE(s.fruit());
}

TEST(SnakeRulesTest, ATurnAlongTheHeadOrBackIsRefusedAndAnyOtherStepsAtOnce) {
  const struct {
    Direction turn;
    Outcome outcome;
    Cell head;
  } cases[] = {
      {Direction::RIGHT, Outcome::INVALID, {0, 0}}, {Direction::LEFT, Outcome::INVALID, {0, 0}},
      {Direction::NONE, Outcome::INVALID, {0, 0}},  {Direction::UP, Outcome::SUCCESS, {0, -1}},
      {Direction::DOWN, Outcome::SUCCESS, {0, 1}},
  };
  for (const auto& c : cases) {
    SnakeRules s = fresh();
    EXPECT_EQ(s.rotate(c.turn), c.outcome) << engine::direction_name(c.turn);
    EXPECT_EQ(s.head().cell, c.head);
    if (c.outcome == Outcome::INVALID) {
      EXPECT_EQ(cells_of(s), row({0, -1, -2, -3, -4}));
      EXPECT_EQ(s.head().facing, Direction::RIGHT);
      EXPECT_TRUE(s.tail_history().empty());
    } else {
      // The old head is the second unit, still facing the way it came in; the tail moved up.
      EXPECT_EQ(s.units()[1].cell, Cell(0, 0));
      EXPECT_EQ(s.units()[1].facing, Direction::RIGHT);
      EXPECT_EQ(s.head().facing, c.turn);
      EXPECT_EQ(s.head_heading(), c.turn);
      EXPECT_EQ(s.tail().cell, Cell(-3, 0));
      EXPECT_EQ(s.occupied_count(), 5);
      // A plain step takes one cell and gives one up, here (-4, 0), so the occupied count stays at
      // five.
      EXPECT_FALSE(s.is_occupied({-4, 0}));
    }
  }
}

TEST(SnakeRulesTest, TheHeadMayTakeTheCellTheTailLeavesButNoOtherBodyCell) {
  // Up, left, down: the head comes back to (-1, 0), where a four-unit snake's tail stands.
  SnakeRules four;
  // After UP and LEFT the body is (-1, -1), (0, -1), (0, 0), (-1, 0), so DOWN leads onto the
  // tail's own cell.
  four.reset(4);
  EXPECT_EQ(four.rotate(Direction::UP), Outcome::SUCCESS);
  EXPECT_EQ(four.rotate(Direction::LEFT), Outcome::SUCCESS);
  EXPECT_EQ(four.rotate(Direction::DOWN), Outcome::SUCCESS);
  EXPECT_EQ(cells_of(four), (std::vector<Cell>{{-1, 0}, {-1, -1}, {0, -1}, {0, 0}}));
  EXPECT_EQ(four.occupied_count(), 4);
  // The tail gives this cell up and the head takes it in the same step; it must end up occupied,
  // or the rules would take the head's cell for free.
  EXPECT_TRUE(four.is_occupied({-1, 0}));

  // One unit longer, the tail is at (-2, 0) and the fourth unit holds (-1, 0), so the same three
  // turns end in a crash.
  SnakeRules five = fresh();
  five.rotate(Direction::UP);
  five.rotate(Direction::LEFT);
  const auto before = cells_of(five);
  EXPECT_EQ(five.rotate(Direction::DOWN), Outcome::CRASH);
  EXPECT_EQ(cells_of(five), before);
  // The crash moves nothing and records nothing; the two good steps stay available to revive().
  EXPECT_EQ(five.tail_history().size(), 2u);
}

TEST(SnakeRulesTest, TheBoardEndsPastColumnEightAndRowThirteen) {
  // A snake facing right refuses LEFT, so the last case goes up first and meets the wall in row
  // -1.
  const struct {
    std::vector<Direction> turns;  // taken first, each one step
    Direction name;
    Cell last;
  } cases[] = {
      {{}, Direction::RIGHT, {8, 0}},
      {{Direction::UP}, Direction::UP, {0, -13}},
      {{Direction::DOWN}, Direction::DOWN, {0, 13}},
      {{Direction::UP, Direction::LEFT}, Direction::LEFT, {-8, -1}},
  };
  for (const auto& c : cases) {
    SnakeRules s = fresh();
    for (Direction d : c.turns) ASSERT_EQ(s.rotate(d), Outcome::SUCCESS);
    // The limit of 40 ends the loop if no crash comes; the longest run here is 12 steps, from row
    // 1 to row 13.
    int steps = 0;
    Outcome o = Outcome::SUCCESS;
    while (steps < 40 && (o = s.advance()) == Outcome::SUCCESS) ++steps;
    EXPECT_EQ(o, Outcome::CRASH) << engine::direction_name(c.name);
    EXPECT_EQ(s.head().cell, c.last) << engine::direction_name(c.name);
    EXPECT_EQ(s.length(), 5);
  }
}

TEST(SnakeRulesTest, EatingGrowsBehindTheHeadWhileTheTailStays) {
  SnakeRules s = fresh();
  s.set_fruit({1, 0});
  EXPECT_EQ(s.advance(), Outcome::GROW);
  EXPECT_EQ(cells_of(s), row({1, 0, -1, -2, -3, -4}));
  EXPECT_EQ(s.units()[1].facing, Direction::RIGHT);
  EXPECT_EQ(s.occupied_count(), 6);
  // The tail did not move, so there is no given-up cell to record.
  EXPECT_TRUE(s.tail_history().empty());
  EXPECT_FALSE(s.fruit());
  // Eaten on a turn, the new unit faces the way the head had come in.
  s.set_fruit({1, -1});
  EXPECT_EQ(s.rotate(Direction::UP), Outcome::GROW);
  EXPECT_EQ(s.units()[1].cell, Cell(1, 0));
  EXPECT_EQ(s.units()[1].facing, Direction::RIGHT);
  EXPECT_EQ(s.head().facing, Direction::UP);
  EXPECT_EQ(s.length(), 7);
}

TEST(SnakeRulesTest, ReviveBacksUpAlongThePlainStepsKeepingTheLength) {
  // A crash right after a growth: three of the seven plain steps back, six units.
  SnakeRules grown = fresh();
  // The seven steps give up columns -4 to 2, but the history holds just the last three, 0, 1 and
  // 2, oldest first.
  for (int i = 0; i < 7; ++i) ASSERT_EQ(grown.advance(), Outcome::SUCCESS);
  EXPECT_EQ(grown.tail_history().size(), 3u);
  EXPECT_EQ(grown.tail_history().front().cell, Cell(0, 0));
  grown.set_fruit({8, 0});
  ASSERT_EQ(grown.advance(), Outcome::GROW);
  ASSERT_EQ(grown.advance(), Outcome::CRASH);
  // The head end loses columns 8, 7 and 6, while 2, 1 and 0 come back behind the tail at 3: six
  // units again, from 5 to 0.
  EXPECT_EQ(grown.revive(), 3);
  EXPECT_EQ(cells_of(grown), row({5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(grown.head().facing, Direction::RIGHT);
  EXPECT_EQ(grown.occupied_count(), 6);
  EXPECT_FALSE(grown.is_occupied({8, 0}));
  EXPECT_TRUE(grown.tail_history().empty());

  // A crash after two plain steps backs up two: the snake stands where it started.
  SnakeRules two = fresh();
  two.rotate(Direction::UP);
  two.rotate(Direction::LEFT);
  ASSERT_EQ(two.rotate(Direction::DOWN), Outcome::CRASH);
  // Takes back (-3, 0) and then (-4, 0) at the tail, and drops (-1, -1) and (0, -1) at the head.
  EXPECT_EQ(two.revive(), 2);
  EXPECT_EQ(cells_of(two), row({0, -1, -2, -3, -4}));
  for (const auto& u : two.units()) EXPECT_EQ(u.facing, Direction::RIGHT);
  EXPECT_EQ(two.head_heading(), Direction::RIGHT);
  EXPECT_EQ(two.occupied_count(), 5);
  // The heading came back with the body, so the snake can move on to the right at once.
  EXPECT_EQ(two.advance(), Outcome::SUCCESS);

  // Nothing to back up: the head turns back from the wall it ran at.
  SnakeRules none = fresh();
  none.set_fruit({1, 0});
  ASSERT_EQ(none.advance(), Outcome::GROW);
  // The only step was a growth, so the history is empty and the six units stay where they are.
  EXPECT_EQ(none.revive(), 0);
  EXPECT_EQ(none.length(), 6);
  EXPECT_EQ(none.head().facing, Direction::RIGHT);
}

TEST(SnakeRulesTest, TheFruitIsNeverOnTheSnakeAndStaysAwayOnAFullBoard) {
  std::set<int> seen;
  // 450 units leave columns 0 to 8 of row 13 free. With 400 seeds for nine cells, a cell that
  // never comes up points to a faulty draw, not to chance.
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    SnakeRules s;
    ASSERT_TRUE(s.assign(serpentine(450)));
    engine::Random random(seed);
    const auto fruit = s.place_fruit(random);
    ASSERT_TRUE(fruit);
    EXPECT_TRUE(SnakeRules::in_bounds(*fruit));
    EXPECT_FALSE(s.is_occupied(*fruit));
    seen.insert(SnakeRules::index_of(*fruit));
  }
  // Every one of the nine free cells comes up.
  EXPECT_EQ(seen.size(), 9u);

  SnakeRules full;
  ASSERT_TRUE(full.assign(serpentine(SnakeRules::CELL_COUNT)));
  EXPECT_EQ(full.free_count(), 0);
  engine::Random random(7);
  EXPECT_FALSE(full.place_fruit(random));
  EXPECT_FALSE(full.fruit());
  // Play goes on: the head, at the last row's end, can still be turned (and crashes).
  EXPECT_EQ(full.advance(), Outcome::CRASH);
}

TEST(SnakeRulesTest, AssignRefusesABrokenBody) {
  SnakeRules s = fresh();
  // In order: no cells, a single cell, a gap, a cell used twice, a cell past column 8, and a
  // diagonal step.
  const std::vector<std::vector<Cell>> bad = {
      {}, {{0, 0}}, {{0, 0}, {2, 0}}, {{0, 0}, {1, 0}, {0, 0}}, {{8, 0}, {9, 0}}, {{0, 0}, {1, 1}},
  };
  for (const auto& cells : bad) EXPECT_FALSE(s.assign(cells)) << cells.size();
  // A refused assign() leaves the earlier body in place.
  EXPECT_EQ(cells_of(s), row({0, -1, -2, -3, -4}));
  ASSERT_TRUE(s.assign({{0, 0}, {0, 1}, {1, 1}}));
  // Facings follow from neighbouring cells: the head came from (0, 1) to (0, 0), so UP; the middle
  // unit from (1, 1) to (0, 1), so LEFT. The tail has no unit behind it and faces the one ahead.
  EXPECT_EQ(s.head().facing, Direction::UP);
  EXPECT_EQ(s.units()[1].facing, Direction::LEFT);
  EXPECT_EQ(s.tail().facing, Direction::LEFT);
}

TEST(SnakeRulesTest, ABendThatTurnsClockwiseTakesTheRightTurnPicture) {
  // With y growing downwards, a bend is clockwise when facing.x * ahead.y - facing.y * ahead.x is
  // positive. UP is (0, -1), so with (1, 0) ahead it gives 1, a right turn; DOWN is (0, 1), so the
  // same cell gives -1, a left turn. Zero is straight. A cell directly behind is not listed, as
  // the snake cannot turn back on itself.
  const struct {
    Direction facing;
    Cell ahead;  // relative to the unit at (0, 0)
    Picture picture;
  } cases[] = {
      {Direction::UP, {0, -1}, Picture::STRAIGHT},
      {Direction::DOWN, {0, 1}, Picture::STRAIGHT},
      {Direction::UP, {1, 0}, Picture::RIGHT_TURN},
      {Direction::UP, {-1, 0}, Picture::LEFT_TURN},
      {Direction::DOWN, {1, 0}, Picture::LEFT_TURN},
      {Direction::DOWN, {-1, 0}, Picture::RIGHT_TURN},
      {Direction::RIGHT, {1, 0}, Picture::STRAIGHT},
      {Direction::LEFT, {-1, 0}, Picture::STRAIGHT},
      {Direction::RIGHT, {0, 1}, Picture::RIGHT_TURN},
      {Direction::RIGHT, {0, -1}, Picture::LEFT_TURN},
      {Direction::LEFT, {0, 1}, Picture::LEFT_TURN},
      {Direction::LEFT, {0, -1}, Picture::RIGHT_TURN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SnakeRules::body_picture(c.facing, {0, 0}, c.ahead), c.picture)
        << engine::direction_name(c.facing) << " " << c.ahead.x << "," << c.ahead.y;
}

}  // namespace
}  // namespace app
