// The Dots and Boxes page inside the whole app: the row slider and the start data, the layout
// for every row count, live scores, undo, the end panel, and pictures of a round in each shipped
// locale (GDNB_SCREENSHOT_DIR names their folder; docs/ for the README's shot).
#include "client/pages/home/g_dots_and_boxes/g_dots_and_boxes_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/i18n/translation_server.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;
using Turn = GDotsAndBoxes::Turn;
using R = DnbRules;

// Drives the Dots and Boxes page through taps and slider values, then reads labels, colours and
// positions back from its widgets. The fixture sets the locale, opens the page from home and hides
// the info overlay; a test then picks a row count, starts a round and draws lines by index.
// Helpers advance the app by frames or seconds after each action, since checks read what the page
// shows by then. Where a whole round is played, a separate rules object picks the lines, and in
// the end panel test it also supplies the expected scores and winner.
int h(int r, int c) {
  return R::index(r, c, R::H);
}
// Box (0, 0) lies between h(0, 0) above, h(1, 0) below, v(0, 0) on the left and v(0, 1) on the
// right; the tests close it with these four.
int v(int r, int c) {
  return R::index(r, c, R::V);
}

class GDnbPageTest : public testsupport::AppTest {
 protected:
  virtual const char* locale() const { return "en"; }

  void SetUp() override {
    AppTest::SetUp();
    // A fatal assertion in the base SetUp leaves only that function, so this check keeps the rest
    // from running on an app that failed to start.
    if (HasFatalFailure()) return;
    // Set before the page opens, so that its texts are built in the wanted locale.
    engine::TranslationServer::get().set_locale(locale());
    ASSERT_TRUE(open_from_home("/home/g_dots_and_boxes"));
    page = dynamic_cast<GDotsAndBoxesPage*>(current());
    ASSERT_NE(page, nullptr);
    page->_info_overlay->hide();
    frames(2);
  }
  void TearDown() override {
    AppTest::TearDown();
    // The translation server is shared by the whole process, so a locale left here would leak into
    // the next test.
    engine::TranslationServer::get().set_locale("en");
  }

  GDotsAndBoxes* game() { return page->_game; }
  DnbConfigOverlay* config() { return page->_dnb_config_overlay; }
  // Polls for up to 600 frames rather than waiting a fixed time. A failed assertion returns from
  // this helper only; the calling test goes on.
  void wait_started() {
    for (int i = 0; i < 600 && game()->state() != State::STARTED; ++i) frames(1);
    ASSERT_EQ(game()->state(), State::STARTED);
    frames(30);  // the panel's slide
  }
  void start_pvp(int rows) {
    config()->_row_count_slider->set_value(rows);
    tap(config()->_pvp_button);
    wait_started();
  }
  // Pauses a running round first, then lets the detached restart run while the frames advance. The
  // row count has to be chosen and the round started again afterwards.
  void restart() {
    if (game()->state() == State::STARTED) page->pause_game(true);
    game()->restart_async().detach();
    seconds(1.5);
  }
  // Taps the line as a player would, so the seat whose turn it is draws it. The wait lets the move
  // finish before the next tap or check.
  void play(int line, double wait = 0.6) {
    tap(page->_board->line_of(line));
    seconds(wait);
  }

  GDotsAndBoxesPage* page = nullptr;
};

TEST_F(GDnbPageTest, TheRowSliderFeedsBothStartDataAndItsLabel) {
  EXPECT_EQ(config()->_row_count_label->get_text(), "5");
  config()->_row_count_slider->set_value(7);
  EXPECT_EQ(config()->_row_count_label->get_text(), "7");
  // A value past the end is held at the limit: 99 becomes MAX_ROWS.
  config()->_row_count_slider->set_value(99);
  EXPECT_EQ(config()->get_row_count(), DnbConfigOverlay::MAX_ROWS);
  config()->_row_count_slider->set_value(3);
  tap(config()->_pve_button);
  wait_started();
  EXPECT_EQ(page->_board->row_count(), 3);
  EXPECT_EQ(page->_p1_score_label->get_text(), "0");
  EXPECT_EQ(page->_p2_score_label->get_text(), "0");
}

TEST_F(GDnbPageTest, TheBoardFitsBetweenTheScorePanelsAndUndoForEveryRowCount) {
  for (int rows = DnbConfigOverlay::MIN_ROWS; rows <= DnbConfigOverlay::MAX_ROWS; ++rows) {
    SCOPED_TRACE(rows);
    // The first pass finds the page still configuring; each later one has the previous round
    // running and must restart it.
    if (game()->state() != State::CONFIGURING) restart();
    start_pvp(rows);
    const engine::Rect2 board = page->_board->get_global_rect();
    const float panels = page->_p1_panel->get_global_rect().end().y;
    const engine::Rect2 undo = page->_undo_button->get_global_rect();
    EXPECT_GT(board.position.y, panels);
    EXPECT_LT(board.end().y, undo.position.y);
    // The board is centred in the space left below the score panels, down to y = 1280, within one
    // unit.
    EXPECT_NEAR(board.position.y + board.size.y / 2, panels + (1280 - panels) / 2, 1);
    EXPECT_NEAR(board.position.x + board.size.x / 2, 360, 1);
  }
}

TEST_F(GDnbPageTest, ScoresFollowTheBoxesAndUndoGivesTheTurnBack) {
  TicketManager::instance()->count = 5;
  start_pvp(3);
  // Three sides of box (0, 0), drawn by P1, P2 and P1. None closes a box, so the turn passes each
  // time and P2 gets the fourth side.
  for (int l : {h(0, 0), h(1, 0), v(0, 0)}) play(l);
  EXPECT_EQ(game()->turn(), Turn::P2);
  play(v(0, 1));  // P2's box
  EXPECT_EQ(page->_p2_score_label->get_text(), "1");
  // Closing a box keeps the turn, so the indicator stays in P2's colour.
  EXPECT_EQ(page->_player_rect->get_self_modulate(), Palette().color_2);
  // Takes back v(0, 1): the box and its point go, P2 is again to move, and one of the five tickets
  // is spent. The second undo takes back v(0, 0), which was P1's line.
  tap(page->_undo_button);
  seconds(0.6);
  EXPECT_EQ(page->_p2_score_label->get_text(), "0");
  EXPECT_EQ(game()->turn(), Turn::P2);
  EXPECT_EQ(TicketManager::instance()->count, 4);
  tap(page->_undo_button);
  seconds(0.6);
  EXPECT_EQ(game()->turn(), Turn::P1);
  EXPECT_EQ(page->_player_rect->get_self_modulate(), Palette().color_1);
}

TEST_F(GDnbPageTest, TheEndPanelNamesTheRoundAndShowsTheScores) {
  start_pvp(3);
  // A second copy of the rules plays in step with the page. Each line goes to both, so they must
  // start with the same row count, and the plan's totals are then the ones the panel has to show.
  R plan(3);
  while (plan.can_play()) {
    const int l = *plan.free_lines().begin();
    plan.play(l);
    play(l, 0.5);
  }
  seconds(2);
  DnbEndGameOverlay* end = page->_dnb_endgame_overlay;
  ASSERT_EQ(game()->state(), State::STOPPED);
  EXPECT_EQ(end->get_title(), ":VICTORY");
  EXPECT_FALSE(end->_revive_button->is_visible());
  EXPECT_EQ(end->_p1_score_label->get_text(), std::to_string(plan.score_p1));
  EXPECT_EQ(end->_p2_score_label->get_text(), std::to_string(plan.score_p2));
  EXPECT_EQ(end->_winner_rect->get_self_modulate(), PlayerUtils::get_modulate(plan.winner()));
}

TEST_F(GDnbPageTest, APaletteChangeRecoloursThePanelsAndTheUndrawnLines) {
  start_pvp(3);
  play(h(0, 0));
  PaletteManager* pm = PaletteManager::instance();
  ASSERT_NE(pm, nullptr);
  auto other = engine::make_ref<Palette>();
  other->name = "test";
  other->color_1 = engine::Color(0.1f, 0.8f, 0.2f);
  other->color_2 = engine::Color(0.9f, 0.1f, 0.1f);
  other->color_4 = engine::Color(0.3f, 0.3f, 0.9f);
  other->icon_color = engine::Color(0.9f, 0.9f, 0.8f);
  other->background_color = engine::Color(0.05f, 0.05f, 0.1f);
  pm->apply_palette(other);
  frames(2);
  EXPECT_EQ(page->_player_rect->get_self_modulate(), other->color_1);
  EXPECT_EQ(page->_p1_score_label->get_theme_color("font_color"), other->icon_color);
  EXPECT_EQ(page->_p2_score_label->get_theme_color("font_color"), other->background_color);
  EXPECT_EQ(page->_board->line_of(h(0, 1))->get_self_modulate(), other->color_4);
  // A drawn line keeps its seat's colour; the next turn's indicator takes the new colours.
  EXPECT_NE(page->_board->line_of(h(0, 0))->get_self_modulate(), other->color_4);
  // P2 draws this one, as h(0, 0) closed no box.
  play(h(0, 1));
  EXPECT_EQ(page->_player_rect->get_self_modulate(), other->color_1);
  EXPECT_EQ(page->_board->line_of(h(0, 1))->get_self_modulate(), other->color_2);
  // A line taken back goes back to colour 4 of the palette in force.
  TicketManager::instance()->count = 3;
  tap(page->_undo_button);
  seconds(0.6);
  EXPECT_EQ(page->_board->line_of(h(0, 1))->get_self_modulate(), other->color_4);
}

class GDnbScreenshotTest : public GDnbPageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The pictures are read back from the render device, so frames have to be drawn in this suite.
  bool draw_frames() const override { return true; }
  const char* locale() const override { return GetParam(); }
  void shot(const std::string& name) {
    frames(2);
    engine::Image image = driver->device()->screenshot();
    const char* dir = std::getenv("GDNB_SCREENSHOT_DIR");
    // Without the variable the picture goes to the working directory: "round" in "en" gives
    // ./g_dots_and_boxes_round_en.png.
    const std::string path =
        std::string(dir ? dir : ".") + "/g_dots_and_boxes_" + name + "_" + GetParam() + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
};

TEST_P(GDnbScreenshotTest, ConfigurationRoundAndEnd) {
  shot("config");
  // In the moves below P2 closes box (0, 0) with v(0, 1) and moves again with h(0, 3); P1 then
  // closes box (0, 3) with v(0, 4) and goes on with h(2, 1).
  start_pvp(5);
  // Boxes for both seats, then a line that stays enlarged as the latest.
  for (int l : {h(0, 0), h(1, 0), v(0, 0), v(0, 1), h(0, 3), h(1, 3), v(0, 3), v(0, 4), h(2, 1),
                v(3, 5), h(3, 4)})
    play(l);
  shot("round");
  restart();
  // The smallest round used here, played to its end for the last picture.
  start_pvp(3);
  R plan(3);
  while (plan.can_play()) {
    const int l = *plan.free_lines().begin();
    plan.play(l);
    play(l, 0.4);
  }
  seconds(2);
  shot("end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GDnbScreenshotTest, ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
