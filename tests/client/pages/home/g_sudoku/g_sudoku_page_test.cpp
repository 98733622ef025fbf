// The Sudoku game on its page inside the whole app: rewards and best times, the clock and the
// automatic save around a pause, hints and notes, Load, restart and solve deleting the saved game,
// and a new game generated under the loading cover with its progress bar.
#include "client/pages/home/g_sudoku/g_sudoku_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/io/file_writer.h"
#include "engine/util/time_text.h"
#include "game/g_sudoku/sudoku_serializer.h"
#include "global/gui/loading_overlay.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/record_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;

// Plays saved and generated games through the real page and checks the screen, the wallet and the
// file on disk. Most tests write a nearly solved save with write_save, open the page, press Load
// and then enter digits, so a win is only a cell or two away. The save must exist before open(),
// because the Load button is already set by then. Frames drive the game's clock, while file writes
// and generation run beside them, which is why the helpers flush or sleep before looking at
// results.
SudokuGrid pattern() {
  SudokuGrid g{};
  // Each row shifts by 3 within a band and by one more per band, so no row, column or box repeats
  // a digit. Row 0 starts with 1, row 1 with 4 and row 3 with 2; cell (4,4) is (12 + 1 + 4) % 9 +
  // 1 = 9.
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) g[size_t(r)][size_t(c)] = (r * 3 + r / 3 + c) % 9 + 1;
  return g;
}

class GSudokuPageTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (TicketManager* t = TicketManager::instance()) {
      t->available_ad_count = 5;  // limited, so tickets are counted
      t->count = 3;
    }
  }
  // The disk, once the queued saves have landed.
  std::string save_path() const {
    // Flushing here covers every reader and also write_save, where a save still queued could
    // otherwise land on top of the handmade file.
    engine::flush_file_writes();
    return dir.file("saves/g_sudoku.sav");
  }
  // A saved game with every cell given but the listed ones blank.
  void write_save(int difficulty, double time, std::vector<std::pair<int, int>> blanks) {
    SudokuSnapshot s(Difficulty::from_value(difficulty), time);
    // The solution stays complete; only the givens lose the listed cells, so the blanks are
    // exactly what is left to solve.
    s.solution = s.fixed = pattern();
    for (auto [r, c] : blanks) s.fixed[size_t(r)][size_t(c)] = 0;
    std::filesystem::create_directories(dir.file("saves"));
    std::ofstream(save_path(), std::ios::binary) << SudokuSerializer::to_text(s);
  }
  std::string read_save() const {
    std::ifstream f(save_path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // The n-th line of the saved game (1 the first).
  std::string save_line(int n) const {
    // Lines past the first n are not read; the loop does its work in the condition, so its body is
    // empty.
    std::istringstream in(read_save());
    std::string line;
    for (int i = 0; i < n && std::getline(in, line); ++i) {
    }
    return line;
  }
  // Null when another page is current, so the helpers below need open() to have succeeded.
  GSudokuPage* page() { return dynamic_cast<GSudokuPage*>(current()); }
  GSudoku* game() { return page()->_game; }
  SudokuBoard* board() { return page()->_board; }
  void open() {
    ASSERT_NE(Page::open_first_page(tree(), "/home/g_sudoku"), nullptr);
    frames(3);
    page()->_info_overlay->hide();
    frames(2);
  }
  // In real time as well: a generation runs on the worker beside the frames.
  bool wait_for(State s, double limit = 10) {
    // The limit counts seconds of frame time, and the sleep adds at least a millisecond of real
    // time to each frame. A state already reached returns without running a frame.
    for (int i = 0; i < int(limit / kFrame) && game()->state() != s; ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return game()->state() == s;
  }
  void load() {
    page()->_sudoku_config_overlay->_load_button->press();
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void enter(int r, int c, int value) {
    // The digit goes to the focused cell, so the focus has to come first.
    board()->focus(board()->get_cell(r, c));
    page()->press_digit(value);
  }
};

struct RewardCase {
  int difficulty;
  int64_t coins;
  int64_t pulls;
};

class GSudokuRewardTest : public GSudokuPageTest,
                          public ::testing::WithParamInterface<RewardCase> {};

TEST_P(GSudokuRewardTest, AWinPaysByDifficulty) {
  const RewardCase& c = GetParam();
  write_save(c.difficulty, 30, {{4, 4}});
  open();
  load();
  // The only blank is filled with its solution, 9, which ends the game as a win.
  enter(4, 4, pattern()[4][4]);
  ASSERT_TRUE(wait_for(State::STOPPED));
  const engine::Dictionary& reward = page()->_sudoku_endgame_overlay->get_reward();
  EXPECT_EQ(reward.get("coin", 0).as_int(0), c.coins);
  EXPECT_EQ(reward.get("tcg", 0).as_int(0), c.pulls);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, GSudokuRewardTest,
                         ::testing::Values(RewardCase{0, 10, 1}, RewardCase{1, 30, 2},
                                           RewardCase{2, 60, 3}));

TEST_F(GSudokuPageTest, TheFirstWinShowsNoBestAndRecordsItASlowerOneLeavesIt) {
  write_save(0, 100, {{0, 0}});
  open();
  load();
  EXPECT_EQ(page()->_best_label->get_text(), "-");
  enter(0, 0, 1);
  ASSERT_TRUE(wait_for(State::STOPPED));
  SudokuEndGameOverlay* end = page()->_sudoku_endgame_overlay;
  EXPECT_EQ(end->get_title(), ":VICTORY");
  EXPECT_EQ(end->_best_label->get_text(), "-");
  // The clock goes on from the saved 100 s, so the recorded time is that plus the short play here.
  const double first = game()->record.get(":EASY", 0).as_float(0);
  EXPECT_GE(first, 100);
  EXPECT_LT(first, 101);
  // A win removes the saved game, so there is nothing left to load.
  EXPECT_FALSE(std::filesystem::exists(save_path()));
  EXPECT_TRUE(page()->_sudoku_config_overlay->_load_button->is_disabled());

  // Slower: the record stays, and the panel shows the best before this game.
  current()->navigate_absolute("/home");
  // Leaving for home and opening again shows that the record outlives the page.
  ASSERT_TRUE(settle());
  write_save(0, 200, {{0, 0}});
  open();
  load();
  enter(0, 0, 1);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(game()->record.get(":EASY", 0).as_float(0), first);
  EXPECT_EQ(page()->_sudoku_endgame_overlay->_best_label->get_text(),
            engine::format_time_mm_ss_sss(first));
}

TEST_F(GSudokuPageTest, PausingStopsTheClockAndTheAutomaticSaves) {
  write_save(1, 10, {{0, 0}, {1, 1}});
  open();
  load();
  seconds(6);  // one automatic save
  EXPECT_NEAR(std::stod(save_line(3)), 15, 0.1);
  page()->pause_game(true);
  frames(2);
  const double at_pause = game()->time;
  const std::string saved = read_save();
  // Long enough for two more automatic saves if the pause did not hold them back.
  seconds(12);
  EXPECT_EQ(game()->time, at_pause);
  EXPECT_EQ(read_save(), saved);
  page()->pause_game(false);
  game()->unpause();
  seconds(1);
  EXPECT_GT(game()->time, at_pause);
}

TEST_F(GSudokuPageTest, AHintReachesTheFileOnlyWithTheNextEditOrAutomaticSave) {
  write_save(1, 0, {{0, 0}, {1, 1}, {2, 2}});
  open();
  load();
  const std::string before = read_save();
  page()->ask_hint();
  frames(1);
  // One of the three tickets is spent and one of the three blanks is filled, yet the file is
  // unchanged.
  EXPECT_EQ(TicketManager::instance()->count, 2);
  EXPECT_EQ(board()->unsolved_count(), 2);
  EXPECT_EQ(read_save(), before);
  // The next edit (here with no cell focused) saves it.
  board()->unfocus();
  // Without a focused cell the digit enters nothing, so the difference in the file comes from the
  // hint.
  page()->press_digit(5);
  EXPECT_NE(read_save(), before);
  // The test does not assume which blank the hint picks, so it looks for the one that now has a
  // value.
  const SudokuCell* hinted = nullptr;
  for (auto [r, c] : {std::pair{0, 0}, {1, 1}, {2, 2}})
    if (board()->get_cell(r, c)->get_value() != 0) hinted = board()->get_cell(r, c);
  ASSERT_TRUE(hinted);
  EXPECT_EQ(save_line(25 + hinted->row).substr(size_t(2 * hinted->col), 1),
            std::to_string(hinted->solution));
}

TEST_F(GSudokuPageTest, NoTicketIsSpentForAHintWithNothingToSolveOrOutsidePlay) {
  write_save(1, 0, {{0, 0}});
  open();
  page()->ask_hint();  // configuring
  EXPECT_EQ(TicketManager::instance()->count, 3);
  load();
  // Set after loading, so that the hint is refused for lack of a ticket and not for the game's
  // state.
  TicketManager::instance()->count = 0;
  page()->ask_hint();  // no ticket: the offer, no hint
  frames(2);
  EXPECT_EQ(board()->unsolved_count(), 1);
  EXPECT_TRUE(page()->get_node_or_null("OutOfTicketOverlay"));
}

TEST_F(GSudokuPageTest, WithNotesOnTheDigitFourTogglesBitEight) {
  write_save(1, 0, {{0, 0}, {8, 8}});
  open();
  load();
  page()->_notes_toggle->set_pressed(true);
  enter(8, 8, 4);
  EXPECT_EQ(board()->notes()[8][8], 8);
  EXPECT_EQ(save_line(43), "0,0,0,0,0,0,0,0,8");
  // The cell still has the focus, so the same digit clears its note.
  page()->press_digit(4);
  EXPECT_EQ(board()->notes()[8][8], 0);
}

TEST_F(GSudokuPageTest, RestartDeletesTheSaveAndDisablesLoad) {
  write_save(1, 0, {{0, 0}, {8, 8}});
  open();
  EXPECT_FALSE(page()->_sudoku_config_overlay->_load_button->is_disabled());
  load();
  // The other blank keeps the game from being won, which would delete the file before the restart
  // does.
  enter(0, 0, 1);
  ASSERT_TRUE(std::filesystem::exists(save_path()));
  page()->pause_game(true);
  frames(2);
  // The restart finishes over later frames, so it is detached and wait_for runs those frames.
  game()->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  EXPECT_FALSE(std::filesystem::exists(save_path()));
  EXPECT_TRUE(page()->_sudoku_config_overlay->_load_button->is_disabled());
}

TEST_F(GSudokuPageTest, ANewGameIsGeneratedUnderTheCoverWithItsBarAndSavedOnceStarted) {
  open();
  EXPECT_TRUE(page()->_sudoku_config_overlay->_load_button->is_disabled());
  page()->_sudoku_config_overlay->_start_button->press();
  frames(1);
  ASSERT_EQ(game()->state(), State::STARTING);
  EXPECT_TRUE(page()->_progress_bar->is_visible());
  EXPECT_EQ(page()->_progress_bar->get_value(), 0);
  EXPECT_EQ(page()->_progress_layer->get_layer(), LoadingOverlay::LAYER);
  // The panel slides out, then the cover goes up over the generation, the bar above it.
  bool covered = false;
  // The cover is not up from the first frame, so `covered` remembers that it appeared; from then
  // on the bar must show in each pass. The sleep gives the worker real time to generate.
  for (int i = 0; i < 600 && game()->state() == State::STARTING; ++i) {
    covered = covered || LoadingOverlay::instance()->is_visible();
    if (covered) {
      EXPECT_TRUE(page()->_progress_bar->is_visible_in_tree());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    frames(1);
  }
  EXPECT_TRUE(covered);
  ASSERT_EQ(game()->state(), State::STARTED);
  EXPECT_EQ(page()->_progress_bar->get_value(), 1.0);
  EXPECT_FALSE(page()->_progress_bar->is_visible());
  EXPECT_FALSE(LoadingOverlay::instance()->is_visible());
  EXPECT_EQ(board()->unsolved_count(), 36);  // easy
  // The clock has moved on by now, so a stored time of 0 shows that the save was made at the start
  // and not by the later automatic one.
  frames(2);
  EXPECT_EQ(save_line(1), "0");
  EXPECT_EQ(save_line(3), "0");
}

}  // namespace
}  // namespace app
