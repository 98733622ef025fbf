// The Tic-tac-toe page inside the whole app: the turn indicator shows the mark of the seat to
// move in its colour, and pictures of the panel, a round, a won round with its line and the end
// panel in each shipped locale (DUO_SCREENSHOT_DIR names their folder; docs/ for the README's
// shot).
#include "client/pages/home/g_tic_tac_toe/g_tic_tac_toe_page.h"

#include <gtest/gtest.h>

#include <string>

#include "game/g_tic_tac_toe/t3_player_utils.h"
#include "support/duo_page_test.h"

namespace app {
namespace {

using State = Game::State;

class GTicTacToePageTest : public testsupport::DuoPageTest<GTicTacToePage> {
 protected:
  void play(int row, int col, double wait = 0.3) {
    tap(page->_board->get_cell(row, col));
    seconds(wait);
  }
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
