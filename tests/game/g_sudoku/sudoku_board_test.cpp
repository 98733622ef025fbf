// The board in a headless tree: marks, sets and edits on a restored game with a known solution,
// hints, a generation on the app's worker with its progress, and a board freed or started over
// while it generates.
#include "game/g_sudoku/sudoku_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "engine/os/worker_pool.h"
#include "engine/testing/headless_tree.h"

namespace app {
namespace {

// The solution of the snapshots below: row r is 1..9 shifted by 3r + r/3.
SudokuGrid pattern() {
  SudokuGrid g{};
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) g[size_t(r)][size_t(c)] = (r * 3 + r / 3 + c) % 9 + 1;
  return g;
}

class SudokuBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board = ht.root()->add_new_child<SudokuBoard>();
    ht.advance_frames(1);
  }
  // Every cell given but those listed blank.
  void load_with_blanks(const std::vector<std::pair<int, int>>& blanks) {
    SudokuSnapshot s(Difficulty::EASY, 0);
    s.solution = s.fixed = pattern();
    for (auto [r, c] : blanks) s.fixed[size_t(r)][size_t(c)] = 0;
    board->load(s);
  }
  // Every cell given but those whose digit is listed.
  void load_without(std::initializer_list<int> digits) {
    std::vector<std::pair<int, int>> blanks;
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c)
        for (int d : digits)
          if (pattern()[size_t(r)][size_t(c)] == d) blanks.push_back({r, c});
    load_with_blanks(blanks);
  }
  // Frames until the task ends, in real time too: the worker runs beside the virtual clock.
  bool finish(const engine::Task<>& task, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!task.done() && std::chrono::steady_clock::now() < end) {
      ht.advance_frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.done();
  }
  SudokuCell* cell(int r, int c) { return board->get_cell(r, c); }
  void enter(int r, int c, int value) {
    board->focus(cell(r, c));
    board->set_value(value);
  }
  int solved_count = 0;
  engine::testing::HeadlessTree ht;
  SudokuBoard* board = nullptr;
};

TEST_F(SudokuBoardTest, CellsAreNamedByBoxAndPlaceInRowMajorOrder) {
  // Cell k of box b is on row 3(b/3) + k/3, column 3(b%3) + k%3.
  const auto* c = dynamic_cast<SudokuCell*>(board->get_node_or_null("Box5/Cell7"));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->row, 5);
  EXPECT_EQ(c->col, 7);
  EXPECT_EQ(c, cell(5, 7));
}

TEST_F(SudokuBoardTest, TwoEqualDigitsInARowAreBothMarkedAndClearingOneUnmarksTheOther) {
  // No 1 and no 2 shown anywhere: row 0 has its 1 at (0,0) and its 2 at (0,1).
  load_without({1, 2});
  enter(0, 0, 1);
  EXPECT_FALSE(cell(0, 0)->is_error_visible());
  enter(0, 1, 1);
  EXPECT_TRUE(cell(0, 0)->is_error_visible());
  EXPECT_TRUE(cell(0, 1)->is_error_visible());
  board->set_value(0);
  EXPECT_FALSE(cell(0, 0)->is_error_visible());
  EXPECT_FALSE(cell(0, 1)->is_error_visible());
  // Beside a given the entry is marked, the given never.
  enter(0, 1, 3);
  EXPECT_TRUE(cell(0, 1)->is_error_visible());
  EXPECT_FALSE(cell(0, 2)->is_error_visible());
}

TEST_F(SudokuBoardTest, AWrongDigitThatClashesWithNothingIsNotMarkedAndStaysUnsolved) {
  load_without({1, 2});
  board->solved.connect([this] { ++solved_count; });
  // (0,1) wants 2; no 1 is shown in its row, column or box.
  enter(0, 1, 1);
  EXPECT_FALSE(cell(0, 1)->is_error_visible());
  EXPECT_TRUE(board->unsolved()[1]);
  EXPECT_EQ(board->unsolved_count(), 18);
  EXPECT_EQ(solved_count, 0);
}

TEST_F(SudokuBoardTest, NotesToggleBitsStoreTheirSumAndADigitClearsThem) {
  load_with_blanks({{4, 4}, {8, 8}});
  board->focus(cell(4, 4));
  for (int note : {SudokuValues::ONE, SudokuValues::THREE, SudokuValues::NINE})
    board->toggle_note(note);
  EXPECT_EQ(board->notes()[4][4], 261);
  EXPECT_EQ(cell(4, 4)->get_note(), 261);
  EXPECT_TRUE(board->digit_set(9)[4 * 9 + 4]);
  board->toggle_note(SudokuValues::THREE);
  EXPECT_EQ(board->notes()[4][4], 257);
  board->toggle_note(SudokuValues::ONE);
  board->toggle_note(SudokuValues::NINE);
  EXPECT_EQ(cell(4, 4)->get_note(), 0);
  EXPECT_FALSE(board->digit_set(9)[4 * 9 + 4]);
  // Not a power of two: nothing.
  board->toggle_note(3);
  EXPECT_EQ(cell(4, 4)->get_note(), 0);
  board->toggle_note(SudokuValues::FIVE);
  board->set_value(2);
  EXPECT_EQ(cell(4, 4)->get_note(), 0);
  EXPECT_EQ(board->notes()[4][4], 0);
  EXPECT_FALSE(board->digit_set(5)[4 * 9 + 4]);
  EXPECT_EQ(board->filled()[4][4], 2);
  // A note on a digit clears the digit first: the cell is unsolved again.
  enter(8, 8, cell(8, 8)->solution);
  EXPECT_FALSE(board->unsolved()[80]);
  board->toggle_note(SudokuValues::ONE);
  EXPECT_EQ(cell(8, 8)->get_value(), 0);
  EXPECT_TRUE(board->unsolved()[80]);
}

TEST_F(SudokuBoardTest, GivensTakeNoEditAndSaveNoEntry) {
  load_with_blanks({{0, 0}});
  enter(3, 3, 9);
  board->toggle_note(SudokuValues::ONE);
  EXPECT_EQ(cell(3, 3)->get_value(), pattern()[3][3]);
  EXPECT_EQ(cell(3, 3)->get_note(), 0);
  auto snap = board->create_snapshot(Difficulty::HARD, 12.5);
  EXPECT_EQ(snap->difficulty, Difficulty::HARD->value);
  EXPECT_EQ(snap->time, 12.5);
  EXPECT_EQ(snap->filled[3][3], 0);
  EXPECT_EQ(snap->fixed[3][3], pattern()[3][3]);
  EXPECT_EQ(snap->fixed[0][0], 0);
  // Without a focused cell nothing changes either.
  board->unfocus();
  board->set_value(4);
  EXPECT_EQ(board->filled()[0][0], 0);
}

TEST_F(SudokuBoardTest, ClearingOrNotingACorrectDigitMakesItUnsolvedAndTheLastOneSolves) {
  load_with_blanks({{2, 2}, {6, 6}});
  board->solved.connect([this] { ++solved_count; });
  enter(2, 2, cell(2, 2)->solution);
  board->set_value(0);
  enter(6, 6, cell(6, 6)->solution);
  EXPECT_EQ(solved_count, 0);
  EXPECT_EQ(board->unsolved_count(), 1);
  enter(2, 2, cell(2, 2)->solution);
  EXPECT_EQ(solved_count, 1);
}

TEST_F(SudokuBoardTest, FocusShadesTheLinesAndMarksTheSameDigitEverywhere) {
  load_with_blanks({{0, 4}, {1, 1}, {2, 2}});  // (0,4) wants 5; (1,1) wants 5 as well
  enter(1, 1, 5);
  board->focus(cell(2, 2));
  board->toggle_note(SudokuValues::FIVE);
  board->focus(cell(3, 1));  // a given 5? row 3 is 2..9,1: (3,3) is 5
  board->focus(cell(3, 3));
  ASSERT_EQ(cell(3, 3)->get_value(), 5);
  int marked = 0;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      const SudokuCell* x = cell(r, c);
      const bool five = x->get_value() == 5 || (x->get_note() & SudokuValues::FIVE);
      EXPECT_EQ(x->is_hint_visible(), five) << r << "," << c;
      marked += x->is_hint_visible();
      const bool line = r == 3 || c == 3 || (r / 3 == 1 && c / 3 == 1);
      EXPECT_EQ(x->is_shaded(), line) << r << "," << c;
    }
  EXPECT_EQ(marked, 9);  // eight 5s shown (one blank) plus the note
  EXPECT_TRUE(cell(3, 3)->is_focus_visible());
  // The grid setting off: the shade goes, the focus mark stays.
  board->set_hint_grid(false);
  EXPECT_FALSE(cell(3, 4)->is_shaded());
  EXPECT_TRUE(cell(3, 3)->is_focus_visible());
  board->set_hint_same(false);
  EXPECT_FALSE(cell(1, 1)->is_hint_visible());
  board->unfocus();
  EXPECT_FALSE(cell(3, 3)->is_focus_visible());
}

TEST_F(SudokuBoardTest, RestoringShowsTheClashMarksAtOnce) {
  SudokuSnapshot s(Difficulty::EASY, 3);
  s.solution = s.fixed = pattern();
  s.fixed[0][0] = s.fixed[0][1] = 0;
  s.filled[0][0] = s.filled[0][1] = 9;
  s.notes[0][1] = 4;  // ignored: an entry wins
  board->load(s);
  EXPECT_TRUE(cell(0, 0)->is_error_visible());
  EXPECT_TRUE(cell(0, 1)->is_error_visible());
  EXPECT_EQ(board->unsolved_count(), 2);
  board->set_hint_error(false);
  EXPECT_FALSE(cell(0, 0)->is_error_visible());
  board->set_hint_error(true);
  EXPECT_TRUE(cell(0, 0)->is_error_visible());
}

TEST_F(SudokuBoardTest, HintsFillUnsolvedCellsOnlyUntilSolved) {
  std::vector<std::pair<int, int>> blanks;
  for (int i = 0; i < 81; i += 4) blanks.push_back({i / 9, i % 9});
  load_with_blanks(blanks);
  board->solved.connect([this] { ++solved_count; });
  const SudokuGrid fixed = board->fixed();
  for (size_t n = 0; n < blanks.size(); ++n) {
    board->hint();
    SudokuCell* c = board->get_focused();
    ASSERT_TRUE(c);
    EXPECT_EQ(fixed[size_t(c->row)][size_t(c->col)], 0);
    EXPECT_EQ(c->get_value(), c->solution);
  }
  EXPECT_EQ(board->unsolved_count(), 0);
  EXPECT_EQ(solved_count, 1);
  board->hint();  // nothing left
  EXPECT_EQ(solved_count, 1);
}

TEST_F(SudokuBoardTest, AGenerationReportsItsProgressAndPlacesTheGivens) {
  engine::Random random(9);
  board->set_random(&random);
  std::vector<double> reports;
  board->load_progressed.connect([&](double p) { reports.push_back(p); });
  engine::Task<> reset = board->reset_async(36);
  ASSERT_TRUE(finish(reset));
  EXPECT_EQ(board->unsolved_count(), 36);
  int givens = 0;
  for (const auto& row : board->fixed())
    for (int v : row) givens += v != 0;
  EXPECT_EQ(givens, 45);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 1.0);
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i], reports[i - 1]);
  EXPECT_TRUE(SudokuGenerator::is_solved_grid(board->solution()));
}

// A board freed, or started over, while its puzzle is generated: the job ends early and
// nothing of the old generation reaches a board.
TEST_F(SudokuBoardTest, ABoardFreedOrStartedOverWhileGeneratingCancelsCleanly) {
  std::vector<double> reports;
  board->load_progressed.connect([&](double p) { reports.push_back(p); });
  engine::Task<> first = board->reset_async(56);
  EXPECT_TRUE(board->is_generating());
  engine::Task<> second = board->reset_async(36);
  ASSERT_TRUE(finish(second));
  EXPECT_FALSE(first.done() && !second.done());
  EXPECT_EQ(board->unsolved_count(), 36);
  // Every report came from the second generation: the last one is its whole walk.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), 1.0);

  for (int round = 0; round < 20; ++round) {
    auto* b = ht.root()->add_new_child<SudokuBoard>();
    engine::Task<> gen = b->reset_async(60);
    if (round % 2) ht.advance_frames(1);
    ht.root()->remove_child(b).reset();
    EXPECT_FALSE(gen.done());
  }
  const auto start = std::chrono::steady_clock::now();
  engine::WorkerPool::shared().wait_idle();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Reports posted before the boards went are dropped on the main loop.
  ht.advance_frames(3);
}

}  // namespace
}  // namespace app
