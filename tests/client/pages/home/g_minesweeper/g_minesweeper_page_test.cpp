/*
 * Plays whole Minesweeper games on the real page in a headless app that has just the record,
 * ticket and toast services. The fixture opens the page, and its helpers start a game, press
 * cells, win, lose and revive by stepping frames until the game reaches the expected state. The
 * tests then compare the game's state and the board's field with what the labels, the time bar and
 * the end panel show. A game has to reach STARTED before a cell is pressed, and the end panel's
 * revive button is used only once it has reached STOPPED.
 */
#include "client/pages/home/g_minesweeper/g_minesweeper_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/pages/templates/page.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "engine/util/time_text.h"
#include "game/g_minesweeper/ms_button.h"
#include "game/g_minesweeper/ms_tile.h"
#include "global/scene_registry.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/record_manager.h"
#include "global/services/toast_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using State = Game::State;
constexpr double kFrame = 1.0 / 60.0;

// The page and ticket pointers do not own what they point to; the nodes belong to the driver's
// tree and are gone after TearDown.
class GMinesweeperPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::os().reset_for_tests();
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("en");
    SceneRegistry::register_class<GMinesweeperPage>();
    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    options.draw = false;
    driver = std::make_unique<engine::AppDriver>(options);
    ASSERT_TRUE(driver->init());
    // The services enter the tree before the page opens, so they are already there when the page
    // first looks for them.
    add<RecordManager>();
    tickets = add<TicketManager>();
    tickets->available_ad_count = 5;  // limited, so tickets are counted
    add<ToastManager>();
    frames(2);
    page = dynamic_cast<GMinesweeperPage*>(
        Page::open_first_page(driver->tree(), "/home/g_minesweeper"));
    ASSERT_NE(page, nullptr);
    page->_info_overlay->hide();
    frames(3);
  }
  void TearDown() override {
    for (int i = root()->get_child_count(); i-- > 0;) root()->remove_child(root()->get_child(i));
    driver.reset();
    engine::os().reset_for_tests();
  }

  // Hands the node to the root and returns a plain pointer to it. Processing is set to kAlways so
  // a service also runs while the tree is paused.
  template <typename T>
  T* add() {
    auto node = std::make_unique<T>();
    node->set_process_mode(engine::ProcessMode::kAlways);
    return root()->add_child(std::move(node));
  }
  engine::Node* root() { return driver->tree().get_root(); }
  engine::InputInjector& input() { return driver->injector(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  GMinesweeper* game() { return page->_game; }
  MsBoard* board() { return page->_board; }
  // Steps at most 600 frames, ten seconds, and reports whether the state was reached, so callers
  // must check the result.
  bool wait_for(State s) {
    for (int i = 0; i < 60 * 10 && game()->state() != s; ++i) frames(1);
    return game()->state() == s;
  }
  // Presses the button directly, without a pointer, so where the panel is on the screen does not
  // matter.
  void start_normal() {
    page->_ms_config_overlay->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  // The limit is in seconds. Rows are set before mines, because changing the rows changes the
  // mines maximum and can pull the mines down.
  void start_challenge(int rows, int mines, double limit) {
    MsConfigOverlay* c = page->_ms_config_overlay;
    c->_challenge_toggle->set_pressed(true);
    c->_rows_slider->set_value(rows);
    c->_mines_slider->set_value(mines);
    c->_time_limit_slider->set_value(limit);
    c->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  // Waits out an opening that locks the board, for at most 120 frames. It also stops when the game
  // leaves STARTED, so a press that ends the game does not use up the whole wait. The last frame
  // lets the page catch up.
  void settle() {
    for (int i = 0; i < 120 && board()->is_input_locked() && game()->state() == State::STARTED; ++i)
      frames(1);
    frames(1);
  }
  void tap_cell(int cell) {
    MsButton* cover = board()->get_cover(MsField::row_of(cell), MsField::col_of(cell));
    input().tap(cover->get_screen_rect().get_center());
    // The tap needs these frames to reach the board; settle() would otherwise find it still
    // unlocked and return too early.
    frames(2);
    settle();
  }
  // Gives the lowest covered mine, or -1 when there is none. Flagged and opened mines are passed
  // over.
  int first_mine() const {
    const MsField& f = page->_board->field();
    for (int c = 0; c < f.cell_count(); ++c)
      if (f.is_mine(c) && f.cover(c) == MsField::Cover::COVERED) return c;
    return -1;
  }
  // The first press, then every covered safe cell, until the board is won.
  void win() {
    // Cell 0 is pressed without asking whether it is a mine: the helpers count on the first press
    // not losing. Mines are looked up only after it.
    tap_cell(0);
    const MsField& f = board()->field();
    // The cover is checked again for each cell, since one press can open many, and the loop ends
    // as soon as the last safe cell wins the game.
    for (int c = 0; c < f.cell_count() && game()->state() == State::STARTED; ++c)
      if (!f.is_mine(c) && f.cover(c) == MsField::Cover::COVERED) tap_cell(c);
    ASSERT_TRUE(wait_for(State::STOPPED));
  }
  void lose() {
    // After a revive the first press is already done, so the next loss goes straight to a mine.
    if (!board()->field().first_press_done()) tap_cell(0);
    tap_cell(first_mine());
    ASSERT_TRUE(wait_for(State::STOPPED));
  }
  void revive() {
    page->_ms_endgame_overlay->_revive_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
    frames(2);
  }

  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
  TicketManager* tickets = nullptr;
  GMinesweeperPage* page = nullptr;
};

TEST_F(GMinesweeperPageTest, TheRowLimitComesFromTheScreen) {
  // A normal game has 13 rows, as checked below, so the screen must allow at least that many.
  EXPECT_GE(page->get_row_limit(), 13);
  EXPECT_EQ(game()->max_row_count, page->get_row_limit());
  EXPECT_EQ(page->_ms_config_overlay->_rows_slider->get_max(), page->get_row_limit());
  // Moving rows down lowers the mines maximum and the mines with it.
  MsConfigOverlay* c = page->_ms_config_overlay;
  c->_rows_slider->set_value(20);
  c->_mines_slider->set_value(70);
  c->_rows_slider->set_value(5);
  EXPECT_EQ(c->_mines_slider->get_max(), 20);
  EXPECT_EQ(c->_mines_slider->get_value(), 20);
  EXPECT_EQ(c->_mines_label->get_text(), "Mines: 20");
  start_normal();
  // The sliders stand at 5 rows and 20 mines, but the challenge switch is off, so the normal game
  // keeps its own 13 and 16.
  EXPECT_EQ(board()->row_count(), 13);
  EXPECT_EQ(board()->mine_count(), 16);
  EXPECT_EQ(page->_flags_label->get_text(), "16");
  // The board fits below the flag icon.
  const engine::Rect2 r = board()->get_global_rect();
  EXPECT_GE(r.position.y,
            page->_flag_icon->get_global_rect().position.y + page->_flag_icon->get_size().y);
  EXPECT_LE(r.position.y + r.size.y, 1280);
}

TEST_F(GMinesweeperPageTest, AChallengeRunOutLosesAndAReviveGivesHalfTheLimit) {
  tickets->count = 3;
  start_challenge(5, 5, 30);
  EXPECT_TRUE(page->_time_bar->is_visible());
  EXPECT_FALSE(page->_best_container->is_visible());
  seconds(29.9);
  EXPECT_EQ(game()->state(), State::STARTED);
  ASSERT_TRUE(wait_for(State::STOPPED));
  // The clock must pass the limit before the game is lost, and by less than 0.05 s, which is three
  // frames.
  EXPECT_GT(game()->time, 30.0);
  EXPECT_LT(game()->time, 30.05);
  MsEndGameOverlay* end = page->_ms_endgame_overlay;
  EXPECT_EQ(end->get_title(), ":DEFEAT");
  EXPECT_TRUE(end->_revive_button->is_visible());
  EXPECT_FALSE(end->_best_container->is_visible());
  revive();
  EXPECT_EQ(tickets->count, 2);
  // Half of the 30 s limit. The label check below compares only "00:1", which holds from 10 to 19
  // s, so the few frames already played do not matter.
  EXPECT_NEAR(game()->time_remaining(), 15.0, 0.1);
  EXPECT_EQ(page->_time_label->get_text().substr(0, 4), "00:1");
  EXPECT_FALSE(board()->is_input_locked());
}

TEST_F(GMinesweeperPageTest, EveryLossRevivesForATicketAndTheClockGoesOn) {
  tickets->count = 3;
  start_normal();
  double last = 0;
  for (int round = 0; round < 2; ++round) {
    seconds(0.5);
    lose();
    EXPECT_EQ(page->_ms_endgame_overlay->get_title(), ":GAME_OVER");
    EXPECT_TRUE(page->_ms_endgame_overlay->_revive_button->is_visible()) << round;
    EXPECT_GT(game()->time, last);
    last = game()->time;
    revive();
    // One ticket for each revive: of three, 2 are left after the first round and 1 after the
    // second.
    EXPECT_EQ(tickets->count, 2 - round);
    EXPECT_GE(game()->time, last);
  }
  // A later win still sets the record.
  const MsField& f = board()->field();
  // The loop of win() without its opening tap, because cell 0 was already pressed in the first
  // round.
  for (int c = 0; c < f.cell_count() && game()->state() == State::STARTED; ++c)
    if (!f.is_mine(c) && f.cover(c) == MsField::Cover::COVERED) tap_cell(c);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_FALSE(page->_ms_endgame_overlay->_revive_button->is_visible());
  EXPECT_NEAR(game()->record.get(":EASY", 0).as_float(0), game()->time, 1e-9);
}

TEST_F(GMinesweeperPageTest, AFirstGameShowsNoBestAndAWinShowsItAtOnce) {
  start_normal();
  EXPECT_EQ(page->_best_label->get_text(), "-");
  EXPECT_TRUE(page->_best_container->is_visible());
  EXPECT_FALSE(page->_time_bar->is_visible());
  seconds(1.0);
  win();
  MsEndGameOverlay* end = page->_ms_endgame_overlay;
  EXPECT_EQ(end->get_title(), ":GAME_OVER");
  // The panel shows the best from before this game, here none, while the page's own label already
  // has the new time.
  EXPECT_EQ(end->_best_label->get_text(), "-");
  EXPECT_EQ(page->_best_label->get_text(), engine::format_time_mm_ss_sss(game()->time));
  EXPECT_EQ(end->_time_label->get_text(), engine::format_time_mm_ss_sss(game()->time));
}

TEST_F(GMinesweeperPageTest, BeatingTheBestShowsTheOldOneOnThePanel) {
  // Stored before the start so that the game begins with it: 999 s is 16 minutes (960 s) and 39 s,
  // shown as 16:39.000.
  game()->record[":EASY"] = 999.0;
  start_normal();
  EXPECT_EQ(page->_best_label->get_text(), "16:39.000");
  win();
  EXPECT_EQ(page->_ms_endgame_overlay->_best_label->get_text(), "16:39.000");
  EXPECT_EQ(page->_best_label->get_text(), engine::format_time_mm_ss_sss(game()->time));
}

TEST_F(GMinesweeperPageTest, AChallengeWinIsAVictoryWithoutRevive) {
  // With a single mine the first press may already win; win() allows for that, as its loop runs
  // only while the game is STARTED.
  start_challenge(5, 1, 120);
  win();
  EXPECT_EQ(page->_ms_endgame_overlay->get_title(), ":VICTORY");
  EXPECT_FALSE(page->_ms_endgame_overlay->_revive_button->is_visible());
}

// A new game while the last one's opening still walks its layers: the old walk ends with its
// board and never touches the new covers.
TEST_F(GMinesweeperPageTest, ANewGameEndsTheOldOpening) {
  start_normal();
  MsButton* centre = board()->get_cover(6, 6);
  input().tap(centre->get_screen_rect().get_center());
  // Long enough for the press to land but too short for the opening to finish. The check below
  // makes sure of it, since without a running walk the test would prove nothing.
  frames(3);
  ASSERT_TRUE(board()->is_input_locked());  // the walk is under way
  page->pause_game(true);                   // restart comes from the pause panel
  // The detached restart goes on by itself while wait_for steps the frames.
  game()->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  start_normal();
  // Gives a leftover walk time to reach the new covers, so that the exact ratio of 1 below means
  // something.
  seconds(1.0);
  for (int r = 0; r < board()->row_count(); ++r)
    for (int c = 0; c < MsBoard::COL_COUNT; ++c)
      ASSERT_EQ(board()->get_cover(r, c)->get_ratio(), 1.0f) << r << "," << c;
  EXPECT_FALSE(board()->is_input_locked());
  EXPECT_FALSE(board()->field().first_press_done());
}

// --- the flag gesture ------------------------------------------------------------------------

TEST_F(GMinesweeperPageTest, AFlagIsDrawnDownPastTheEdgeOnly) {
  start_normal();
  tap_cell(0);  // the first press opens an area; a cover far from it stays
  const MsField& f = board()->field();
  int cell = -1;
  // Searches from the last cell back, because the opening began at cell 0 and the far end is
  // likeliest to be covered still.
  for (int c = f.cell_count(); c-- > 0 && cell < 0;)
    if (f.cover(c) == MsField::Cover::COVERED) cell = c;
  ASSERT_GE(cell, 0);
  MsButton* cover = board()->get_cover(MsField::row_of(cell), MsField::col_of(cell));
  const engine::Vector2 at = cover->get_screen_rect().get_center();
  // Each drag starts at the centre of the same cover; the wait after it lets the flag's movement
  // finish before the checks.
  auto drag = [&](engine::Vector2 by) {
    input().drag(at, at + by, 0.2);
    seconds(0.4);
  };
  const int before = board()->remaining_flag_count();
  drag({0, 12});  // released inside
  EXPECT_FALSE(cover->has_flag());
  EXPECT_EQ(cover->get_flag_opacity(), 0.0f);
  EXPECT_EQ(f.cover(cell), MsField::Cover::COVERED);  // and no press either
  // Much longer than the downward drag that sets a flag, so it is the direction that refuses it
  // and not the distance.
  drag({0, -150});                                    // upward, out of the cover
  EXPECT_FALSE(cover->has_flag());
  drag({0, 100});  // down past the edge
  EXPECT_TRUE(cover->has_flag());
  EXPECT_TRUE(f.has_flag(cell));
  EXPECT_EQ(board()->remaining_flag_count(), before - 1);
  EXPECT_EQ(page->_flags_label->get_text(), std::to_string(before - 1));
  // A tap on the flag opens nothing; a second drag down takes it away.
  tap_cell(cell);
  EXPECT_EQ(f.cover(cell), MsField::Cover::FLAGGED);
  drag({0, 100});
  EXPECT_FALSE(cover->has_flag());
  EXPECT_EQ(board()->remaining_flag_count(), before);
}

TEST_F(GMinesweeperPageTest, ATileRefusesAValueOutsideItsRange) {
  MsTile tile(0, 0);
  tile.set_value(3);
  // Capturing starts after the valid value, so the message found can only come from the two
  // refused ones. The value staying 3 shows that neither 10 nor -1 got through.
  engine::LogCapture log;
  tile.set_value(10);
  tile.set_value(-1);
  EXPECT_TRUE(log.contains("Invalid value"));
  EXPECT_EQ(tile.get_value(), 3);
}

}  // namespace
}  // namespace app
