// The Tic-tac-toe page inside the whole app: the turn indicator shows the mark of the seat to
// move in its colour, and pictures of the panel, a round, a won round with its line and the end
// panel in each shipped locale (GT3_SCREENSHOT_DIR names their folder; docs/ for the README's
// shot).
#include "client/pages/home/g_tic_tac_toe/g_tic_tac_toe_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/i18n/translation_server.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "game/g_tic_tac_toe/t3_player_utils.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;

class GTicTacToePageTest : public testsupport::AppTest {
 protected:
  virtual const char* locale() const { return "en"; }
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    engine::TranslationServer::get().set_locale(locale());
    ASSERT_TRUE(open_from_home("/home/g_tic_tac_toe"));
    page = dynamic_cast<GTicTacToePage*>(current());
    ASSERT_NE(page, nullptr);
    page->_info_overlay->hide();
    frames(2);
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  void start(engine::Button* button) {
    tap(button);
    for (int i = 0; i < 300 && page->_game->state() != State::STARTED; ++i) frames(1);
    ASSERT_EQ(page->_game->state(), State::STARTED);
    frames(30);
  }
  void play(int row, int col, double wait = 0.3) {
    tap(page->_board->get_cell(row, col));
    seconds(wait);
  }
  GTicTacToePage* page = nullptr;
};

TEST_F(GTicTacToePageTest, TheIndicatorShowsTheMarkOfTheSeatToMoveInItsColour) {
  start(page->_t3_config_overlay->_pvp_button);
  for (int seat : {Player::P1, Player::P2, Player::P1}) {
    SCOPED_TRACE(seat);
    EXPECT_EQ(page->_player_rect->get_texture(), T3PlayerUtils::get_icon(seat));
    EXPECT_EQ(page->_player_rect->get_self_modulate(), T3PlayerUtils::get_modulate(seat));
    play(seat == Player::P1 ? 0 : 1, seat == Player::P1 ? 0 : 1);
  }
  EXPECT_EQ(T3PlayerUtils::get_icon(Player::NONE), nullptr);
}

class GTicTacToeScreenshotTest : public GTicTacToePageTest,
                                 public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  const char* locale() const override { return GetParam(); }
  void shot(const std::string& name) {
    frames(1);
    engine::Image image = driver->device()->screenshot();
    const char* dir = std::getenv("GT3_SCREENSHOT_DIR");
    const std::string path =
        std::string(dir ? dir : ".") + "/g_tic_tac_toe_" + name + "_" + GetParam() + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
};

TEST_P(GTicTacToeScreenshotTest, PanelRoundWonLineAndEnd) {
  shot("config");
  start(page->_t3_config_overlay->_pvp_button);
  play(1, 1);
  play(0, 0);
  play(0, 2);
  shot("round");
  play(2, 2);
  tap(page->_board->get_cell(2, 0));  // crosses win on the diagonal from the top-right
  // Just before the end panel starts to slide in.
  for (int i = 0; i < 120 && page->_winner_line->get_ratio() < 0.97; ++i) frames(1);
  shot("won");
  seconds(1.5);
  shot("end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GTicTacToeScreenshotTest,
                         ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
