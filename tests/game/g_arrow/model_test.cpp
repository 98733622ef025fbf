// The Arrow model: the blocking rule, the snake's motion, the generator's tilings over many seeds
// and the solver's answers, with no nodes and no drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/util/random.h"
#include "game/g_arrow/arrow_generator.h"
#include "game/g_arrow/arrow_puzzle.h"
#include "game/g_arrow/arrow_solver.h"

namespace app {
namespace {

using Cell = ArrowPuzzle::Cell;
using Path = std::vector<Cell>;
// Rows count downwards, so up is the negative y step.
constexpr Cell kUp{0, -1}, kDown{0, 1}, kLeft{-1, 0}, kRight{1, 0};

// The puzzle shares the piece with the test, so a change the puzzle makes, such as clearing
// active, can be read through the pointer kept here.
std::shared_ptr<ArrowPieceData> piece(Path path, Cell direction) {
  return std::make_shared<ArrowPieceData>(std::move(path), direction);
}

// A direction must be one of the four unit steps, and a piece of two or more cells may not head
// into its own second cell. The first cell of the path is the head.
TEST(ArrowPieceDataTest, DirectionLegality) {
  struct Case {
    Path path;
    Cell direction;
    bool legal;
  };
  const Case cases[] = {
      {{{1, 1}, {1, 2}}, kDown, false},  // into its own second cell
      {{{1, 1}, {1, 2}}, kRight, true},
      {{{1, 1}, {1, 2}}, kUp, true},
      {{{3, 3}}, kUp, true},
      {{{3, 3}}, kDown, true},
      {{{3, 3}}, kLeft, true},
      {{{3, 3}}, kRight, true},
      {{{3, 3}}, Cell{1, 1}, false},
      {{{3, 3}}, Cell{0, 0}, false},
      {{{3, 3}}, Cell{2, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
    EXPECT_EQ(ArrowPieceData(c.path, c.direction).is_direction_legal(), c.legal);
  }
}

// The head moves one cell along the direction for each step and every other cell takes the place
// of the one before it. The path keeps its length: after 4 steps the three cells are x 5, 4 and 3
// on row 1, all past the old bend.
TEST(ArrowPieceDataTest, PositionsAfterStepsFollowTheChain) {
  const ArrowPieceData p({{1, 1}, {1, 2}, {2, 2}}, kRight);
  EXPECT_EQ(p.get_positions_after_steps(0), (Path{{1, 1}, {1, 2}, {2, 2}}));
  EXPECT_EQ(p.get_positions_after_steps(1), (Path{{2, 1}, {1, 1}, {1, 2}}));
  EXPECT_EQ(p.get_positions_after_steps(2), (Path{{3, 1}, {2, 1}, {1, 1}}));
  EXPECT_EQ(p.get_positions_after_steps(4), (Path{{5, 1}, {4, 1}, {3, 1}}));
}

TEST(ArrowPuzzleTest, BlockerExampleOnFiveByFive) {
  auto long_piece = piece({{1, 1}, {1, 2}}, kRight);
  auto single = piece({{3, 1}}, kLeft);
  ArrowPuzzle puzzle(5, 5, {long_piece, single});
  // The ray from the head at (1, 1) crosses the empty (2, 1) and stops at (3, 1). The single looks
  // back along the same row and meets (1, 1), so each holds the other and no piece is safe.
  EXPECT_EQ(puzzle.get_blocker(*long_piece), (Cell{3, 1}));
  EXPECT_FALSE(puzzle.can_remove(*long_piece));
  EXPECT_EQ(puzzle.get_blocker(*single), (Cell{1, 1}));
  EXPECT_EQ(ArrowSolver::find_safe_piece(puzzle), nullptr);
  EXPECT_FALSE(ArrowSolver::is_solvable(puzzle));

  // Freed at once: the long piece leaves through the single's cell.
  puzzle.remove_piece(*single);
  EXPECT_FALSE(single->active);
  EXPECT_EQ(puzzle.get_piece_at({3, 1}), nullptr);
  EXPECT_EQ(puzzle.get_blocker(*long_piece), ArrowPuzzle::NO_CELL);
  EXPECT_TRUE(puzzle.can_remove(*long_piece));
  EXPECT_EQ(ArrowSolver::find_safe_piece(puzzle), long_piece.get());
  // An exiting piece already counts as gone, so the puzzle is solved without a remove_piece call
  // for it.
  puzzle.mark_exiting(*long_piece);
  EXPECT_TRUE(puzzle.is_solved());
  EXPECT_EQ(puzzle.active_piece_count(), 0);
}

TEST(ArrowPuzzleTest, OwnBodyOnTheRayDoesNotBlock) {
  // A U turning back: the body's last cell lies straight ahead of the head, two cells on.
  auto u = piece({{1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}}, kRight);
  ArrowPuzzle puzzle(6, 4, {u});
  EXPECT_EQ(puzzle.get_piece_at({3, 2}), u.get());
  // The head needs two steps to reach (3, 2), and by then the tail has followed the chain to (2,
  // 1), so the cell is free when the head arrives.
  EXPECT_TRUE(puzzle.can_remove(*u));
}

TEST(ArrowPuzzleTest, RemovingAnInactivePieceChangesNothingAndClonesAreIndependent) {
  auto a = piece({{0, 0}}, kUp);
  auto b = piece({{0, 1}}, kUp);
  ArrowPuzzle puzzle(1, 2, {a, b});
  puzzle.remove_piece(*a);
  // The second call must leave the count at 1; counting down again would make the puzzle look
  // solved with b still in it.
  puzzle.remove_piece(*a);
  EXPECT_EQ(puzzle.active_piece_count(), 1);
  EXPECT_EQ(puzzle.get_piece_at({0, 1}), b.get());

  ArrowPuzzle copy = puzzle.clone();
  // Removed pieces stay in the list with active cleared, so the clone has both, in the same order,
  // and index 1 is its own copy of b.
  ASSERT_EQ(copy.pieces().size(), 2u);
  EXPECT_NE(copy.pieces()[1].get(), b.get());
  EXPECT_FALSE(copy.pieces()[0]->active);
  copy.remove_piece(*copy.pieces()[1]);
  EXPECT_TRUE(copy.is_solved());
  EXPECT_TRUE(b->active);
  EXPECT_EQ(puzzle.get_piece_at({0, 1}), b.get());
}

TEST(ArrowPuzzleTest, EmptyGridsAreSolved) {
  for (auto [c, r] : {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}}) {
    ArrowPuzzle p = ArrowGenerator::generate(c, r, 7);
    EXPECT_TRUE(p.pieces().empty());
    EXPECT_TRUE(p.is_solved());
    EXPECT_TRUE(ArrowSolver::is_solvable(p));
  }
  // Solved means that no active piece is left, whatever the size of the grid.
  EXPECT_TRUE(ArrowPuzzle(3, 3, {}).is_solved());
}

TEST(ArrowSolverTest, ASolvedPuzzleAnswersTrueWithoutCounting) {
  auto a = piece({{0, 0}}, kUp);
  // Cleared before the puzzle is built, so the search starts on a solved position and returns
  // before it counts a node.
  a->active = false;
  const ArrowSolver::Result r = ArrowSolver::search(ArrowPuzzle(2, 2, {a}));
  EXPECT_TRUE(r.solvable);
  EXPECT_EQ(r.nodes, 0);
}

// A generated tiling with two pieces rebuilt into a face-to-face pair: the rest can all leave,
// the pair never, so the search runs into its bound.
ArrowPuzzle deadlocked(int columns, int rows, uint64_t seed) {
  ArrowPuzzle base = ArrowGenerator::generate(columns, rows, seed);
  std::vector<ArrowPuzzle::PiecePtr> pieces;
  for (const auto& p : base.pieces()) {
    bool touches = false;
    for (Cell c : p->path) touches = touches || (c.y == 0 && c.x < 2);
    // Untouched pieces go in as they are; the shared pointers keep them alive after base is gone.
    if (!touches) pieces.push_back(p);
  }
  // Whatever covered (0, 0) and (1, 0) is replaced by singles, and those two cells by the pair.
  for (const auto& p : base.pieces()) {
    bool touches = false;
    for (Cell c : p->path) touches = touches || (c.y == 0 && c.x < 2);
    if (!touches) continue;
    for (Cell c : p->path)
      if (!(c.y == 0 && c.x < 2)) pieces.push_back(piece({c}, kUp));
  }
  pieces.push_back(piece({{0, 0}}, kRight));
  pieces.push_back(piece({{1, 0}}, kLeft));
  return ArrowPuzzle(columns, rows, std::move(pieces));
}

TEST(ArrowSolverTest, ADeadlockedPairAnswersFalseWithinTheBound) {
  ArrowPuzzle small(3, 1, {piece({{0, 0}}, kRight), piece({{1, 0}}, kLeft), piece({{2, 0}}, kUp)});
  const ArrowSolver::Result few = ArrowSolver::search(small);
  EXPECT_FALSE(few.solvable);
  // The two positions counted are the start and the one after the single at (2, 0) has left. From
  // there nothing can move.
  EXPECT_EQ(few.nodes, 2);

  const ArrowSolver::Result big = ArrowSolver::search(deadlocked(12, 20, 5));
  EXPECT_FALSE(big.solvable);
  // The position that passes the bound is counted too, hence the 1. A false answer at this count
  // means that the search gave up, not that it tried every order.
  EXPECT_EQ(big.nodes, ArrowSolver::MAX_SEARCH_NODES + 1);
}

// The ASSERT macros need a function that returns void, and a failure here leaves only this helper,
// not the test that called it.
void expect_valid_tiling(const ArrowPuzzle& p, int columns, int rows) {
  ASSERT_EQ(p.columns(), columns);
  ASSERT_EQ(p.rows(), rows);
  std::vector<int> covered(size_t(columns * rows), 0);
  for (const auto& piece : p.pieces()) {
    ASSERT_TRUE(piece->is_direction_legal());
    ASSERT_GE(piece->path.size(), 1u);
    ASSERT_LE(piece->path.size(), 5u);
    for (size_t i = 0; i < piece->path.size(); ++i) {
      const Cell c = piece->path[i];
      // This check must come before the count below, since a cell off the grid would index outside
      // covered.
      ASSERT_TRUE(p.contains(c));
      ++covered[size_t(c.y * columns + c.x)];
      if (i > 0) {
        const Cell d = c - piece->path[i - 1];
        ASSERT_EQ(std::abs(d.x) + std::abs(d.y), 1);
      }
    }
  }
  for (int n : covered) ASSERT_EQ(n, 1);  // exact cover, so the cells are distinct too
}

TEST(ArrowGeneratorTest, TilingsAreLegalExactSolvableAndHintsSolveThem) {
  const std::pair<int, int> sizes[] = {{6, 6},  {8, 8},   {10, 10}, {12, 12}, {14, 16}, {16, 20},
                                       {8, 14}, {10, 17}, {12, 20}, {1, 1},   {1, 7},   {7, 1}};
  engine::Random order(99);
  for (auto [columns, rows] : sizes) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(testing::Message() << columns << "x" << rows << " seed " << seed);
      ArrowGenerator::Stats stats;
      ArrowPuzzle p = ArrowGenerator::generate(columns, rows, seed, &order, &stats);
      EXPECT_EQ(stats.attempts, 1);
      expect_valid_tiling(p, columns, rows);
      // Pieces have at most 5 cells, so a grid needs at least a fifth as many pieces as cells.
      // Multiplying avoids a rounded division: 6 x 6 has 36 cells and needs 8 pieces, as 7 reach
      // only 35.
      EXPECT_GE(int(p.pieces().size()) * 5, columns * rows);
      const ArrowSolver::Result r = ArrowSolver::search(p);
      EXPECT_TRUE(r.solvable);
      // The first branch leads through: one position per piece.
      EXPECT_EQ(r.nodes, int(p.pieces().size()));
      // Removing the hint again and again solves it.
      for (size_t k = 0; k < p.pieces().size(); ++k) {
        ArrowPieceData* hint = ArrowSolver::find_safe_piece(p);
        ASSERT_NE(hint, nullptr);
        p.remove_piece(*hint);
      }
      EXPECT_TRUE(p.is_solved());
      // Null comes back for a solved puzzle as well as for a deadlocked one, so a caller needs
      // is_solved to tell them apart.
      EXPECT_EQ(ArrowSolver::find_safe_piece(p), nullptr);
    }
  }
}

TEST(ArrowGeneratorTest, TheSameSeedGivesTheSameTilingAndTheMadeOrderSolvesIt) {
  auto tiling = [](uint64_t seed, engine::Random* order) {
    ArrowPuzzle p = ArrowGenerator::generate(10, 17, seed, order);
    std::vector<std::pair<Path, Cell>> out;
    for (const auto& piece : p.pieces()) out.push_back({piece->path, piece->direction});
    // The order generator may change the sequence of the pieces but not the tiling, so the pieces
    // are sorted before they are compared.
    std::sort(out.begin(), out.end());
    return out;
  };
  engine::Random a(1), b(2);
  EXPECT_EQ(tiling(42, &a), tiling(42, &b));
  EXPECT_NE(tiling(42, nullptr), tiling(43, nullptr));

  // Without an order generator the pieces are listed in an order that solves the puzzle, so each
  // one is free when its turn comes.
  ArrowPuzzle made = ArrowGenerator::generate(12, 20, 42);
  for (const auto& piece : made.pieces()) {
    ASSERT_TRUE(made.can_remove(*piece));
    made.remove_piece(*piece);
  }
  EXPECT_TRUE(made.is_solved());
}

// Seconds become whole microseconds, 1.5 giving 1500000, and a clock at or below zero gives 1.
TEST(ArrowGeneratorTest, ClockSeedIsItsMicrosecondsAndNeverZero) {
  EXPECT_EQ(ArrowGenerator::clock_seed(0), 1u);
  EXPECT_EQ(ArrowGenerator::clock_seed(-3), 1u);
  EXPECT_EQ(ArrowGenerator::clock_seed(1.5), 1500000u);
}

}  // namespace
}  // namespace app
