// The generator: full grids that follow the rules, puzzles with one solution that is the grid
// they came from, the progress reports in their exact order, and cancellation mid-walk.
#include "game/g_sudoku/sudoku_generator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace app {
namespace {

int blanks(const SudokuGrid& g) {
  int n = 0;
  for (const auto& row : g)
    for (int v : row) n += v == 0;
  return n;
}

// Every cell of the puzzle is either blank or the solution's digit.
bool comes_from(const SudokuGrid& puzzle, const SudokuGrid& solution) {
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      const int v = puzzle[size_t(r)][size_t(c)];
      if (v != 0 && v != solution[size_t(r)][size_t(c)]) return false;
    }
  return true;
}

TEST(SudokuGeneratorTest, SolutionsFollowTheRulesAndAreDecidedByTheDiagonalBoxes) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random random(seed);
    const SudokuGrid solution = SudokuGenerator::generate_solution(random);
    ASSERT_TRUE(SudokuGenerator::is_solved_grid(solution)) << seed;
    // Only the three diagonal boxes kept: the completion is the same grid.
    SudokuGrid boxes{};
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c)
        if (r / 3 == c / 3) boxes[size_t(r)][size_t(c)] = solution[size_t(r)][size_t(c)];
    ASSERT_TRUE(SudokuGenerator::fill_remaining(boxes));
    EXPECT_EQ(boxes, solution) << seed;
  }
}

TEST(SudokuGeneratorTest, CountsAreCutAtTwo) {
  engine::Random random(7);
  const SudokuGrid solution = SudokuGenerator::generate_solution(random);
  EXPECT_EQ(SudokuGenerator::count_solutions(solution), 1);
  EXPECT_EQ(SudokuGenerator::count_solutions(SudokuGrid{}), 2);
  EXPECT_EQ(SudokuGenerator::count_solutions(SudokuGrid{}, 5), 5);
  // Two clashing digits: nothing solves it.
  SudokuGrid clash{};
  clash[0][0] = clash[0][8] = 4;
  EXPECT_EQ(SudokuGenerator::count_solutions(clash), 0);
  // A rectangle of two digits swapped between two rows of one band blanked: two solutions.
  SudokuGrid open = solution;
  int c1 = -1, c2 = -1;
  for (int a = 0; a < 9 && c2 < 0; ++a)
    for (int b = a + 1; b < 9 && c2 < 0; ++b)
      if (solution[0][size_t(a)] == solution[1][size_t(b)] &&
          solution[0][size_t(b)] == solution[1][size_t(a)]) {
        c1 = a;
        c2 = b;
      }
  if (c2 >= 0) {
    open[0][size_t(c1)] = open[0][size_t(c2)] = open[1][size_t(c1)] = open[1][size_t(c2)] = 0;
    EXPECT_EQ(SudokuGenerator::count_solutions(open), 2);
  }
}

struct PuzzleCase {
  int removal_count;
};

class SudokuPuzzleTest : public ::testing::TestWithParam<PuzzleCase> {};

TEST_P(SudokuPuzzleTest, OneSolutionNeverMoreBlanksAndReportsInOrder) {
  const int asked = GetParam().removal_count;
  int reached = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random random(seed);
    const SudokuGrid solution = SudokuGenerator::generate_solution(random);
    std::vector<int> reports;
    const SudokuGrid puzzle = SudokuGenerator::generate_puzzle(
        solution, asked, random, [&](int p) { reports.push_back(p); });
    ASSERT_TRUE(comes_from(puzzle, solution)) << seed;
    const int n = blanks(puzzle);
    EXPECT_LE(n, asked) << seed;
    // Exactly one solution, and it is the grid it came from.
    EXPECT_EQ(SudokuGenerator::count_solutions(puzzle), 1) << seed;
    SudokuGrid solved = puzzle;
    ASSERT_TRUE(SudokuGenerator::fill_remaining(solved));
    EXPECT_EQ(solved, solution) << seed;
    // 1, 2, 3, ... then the asked count.
    ASSERT_GE(reports.size(), 1u);
    for (size_t i = 0; i + 1 < reports.size(); ++i) ASSERT_EQ(reports[i], int(i) + 1) << seed;
    EXPECT_EQ(reports.back(), asked);
    if (n == asked) {
      ++reached;
      // The cell whose blank reached the count sends no report of its own.
      EXPECT_LT(reports.size() - 1, 81u);
    } else {
      // The pass ran out of cells: ... 80, 81, then the count.
      ASSERT_EQ(reports.size(), 82u) << seed;
      EXPECT_EQ(reports[80], 81);
    }
  }
  if (asked <= 46) {
    EXPECT_EQ(reached, 30);
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, SudokuPuzzleTest,
                         ::testing::Values(PuzzleCase{36}, PuzzleCase{46}, PuzzleCase{56},
                                           PuzzleCase{70}));

TEST(SudokuGeneratorTest, SeventyAskedEndsWithEightyOneThenSeventy) {
  engine::Random random(3);
  const SudokuGrid solution = SudokuGenerator::generate_solution(random);
  std::vector<int> reports;
  const SudokuGrid puzzle =
      SudokuGenerator::generate_puzzle(solution, 70, random, [&](int p) { reports.push_back(p); });
  // No Sudoku of one solution has 70 blanks (17 givens at least).
  EXPECT_LT(blanks(puzzle), 70);
  ASSERT_EQ(reports.size(), 82u);
  EXPECT_EQ(reports[80], 81);
  EXPECT_EQ(reports[81], 70);
}

TEST(SudokuGeneratorTest, ASeedGivesOnePuzzle) {
  auto make = [](uint64_t seed) {
    engine::Random random(seed);
    const SudokuGrid solution = SudokuGenerator::generate_solution(random);
    return SudokuGenerator::generate_puzzle(solution, 56, random);
  };
  EXPECT_EQ(make(11), make(11));
  EXPECT_NE(make(11), make(12));
}

TEST(SudokuGeneratorTest, ACancelledJobEndsBeforeItsPassIsDone) {
  engine::Random random(5);
  const SudokuGrid solution = SudokuGenerator::generate_solution(random);
  engine::CancelToken token;
  std::vector<int> reports;
  SudokuGenerator::generate_puzzle(
      solution, 56, random,
      [&](int p) {
        reports.push_back(p);
        if (p == 3) token.cancel();
      },
      &token);
  // Cancelled after the third cell: no further cell, and no final report.
  EXPECT_EQ(reports, (std::vector<int>{1, 2, 3}));
  // A count under way stops as well: an empty grid with no cut would run for ever.
  token.cancel();
  EXPECT_LE(SudokuGenerator::count_solutions(SudokuGrid{}, 1 << 30, &token), 0);
}

}  // namespace
}  // namespace app
