// The Fall Down page in the whole app: the buttons add up their ways, the keys follow the last
// one pressed (repeats ignored), the labels and the end panel show whole points, 149.9 points
// pay two coins, and pictures of a game, the start panel and the end in each shipped locale
// (G_FALL_DOWN_SCREENSHOT_DIR names their folder).
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_fall_down/g_fall_down_page.h"
#include "global/services/acquirables/coin_manager.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

// Opens the Fall Down page, starts a game from its configuration panel and steers the player by
// buttons, keys or direct writes to the game. The fixture is a template so that the plain app
// tests and the locale pictures share the same helpers. Tests call open() before start(), then
// advance frames so that input reaches the direction, the player's velocity and the labels before
// they are checked.
template <typename Base>
class FallDownPageFixture : public Base {
 protected:
  // Looked up on each call, so it follows the current page; it is null while another page is
  // shown.
  GFallDownPage* page() { return dynamic_cast<GFallDownPage*>(this->current()); }
  GFallDown* game() { return page()->_game; }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_fall_down"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  // The toggle is set before the tap, so the game starts with the chosen mode.
  void start(bool endless = false) {
    page()->_fd_config_overlay->_endless_toggle->set_pressed(endless);
    this->tap(page()->_fd_config_overlay->_start_button);
    for (int i = 0; i < 240 && game()->state() != State::STARTED; ++i) this->frames(1);
    ASSERT_EQ(game()->state(), State::STARTED);
  }
  engine::Vector2 centre(engine::Control* c) { return c->get_screen_rect().get_center(); }
  float sideways() { return game()->_player->get_linear_velocity().x; }
};
using GFallDownPageTest = FallDownPageFixture<testsupport::AppTest>;

TEST_F(GFallDownPageTest, BothButtonsHeldCancelOutAndReleasingOneSteersToTheOther) {
  open();
  start();
  seconds(0.3);
  // Two fingers: one on each button.
  input().press(centre(page()->_left_button), 0);
  frames(3);
  EXPECT_EQ(game()->player_direction, -1);
  EXPECT_NEAR(sideways(), -400, 1);
  input().press(centre(page()->_right_button), 1);
  frames(3);
  EXPECT_EQ(game()->player_direction, 0);
  EXPECT_NEAR(sideways(), 0, 1);
  input().release(centre(page()->_left_button), 0);
  frames(3);
  EXPECT_EQ(game()->player_direction, 1);
  EXPECT_NEAR(sideways(), 400, 1);
  input().release(centre(page()->_right_button), 1);
  frames(2);
  EXPECT_EQ(game()->player_direction, 0);
}

TEST_F(GFallDownPageTest, TheKeysFollowTheLastPressedAndIgnoreRepeats) {
  open();
  start();
  // Right pressed over a held Left wins (1), and Left's repeat does not take the direction back.
  // Releasing Right returns to the still held Left (-1); releasing that too gives 0.
  struct Step {
    const char* key;
    bool press, echo;
    int direction;
  } steps[] = {
      {"Left", true, false, -1},   {"Right", true, false, 1}, {"Left", true, true, 1},
      {"Right", false, false, -1}, {"Left", false, false, 0}, {"Right", true, false, 1},
      {"Right", false, false, 0},
  };
  for (const Step& s : steps) {
    if (s.press)
      input().key_press(s.key, {}, s.echo);
    else
      input().key_release(s.key);
    frames(1);
    EXPECT_EQ(game()->player_direction, s.direction) << s.key << s.press << s.echo;
  }
}

TEST_F(GFallDownPageTest, WholePointsOnTheLabelsAndTheEndPanelAndTheirCoins) {
  open();
  start();
  CoinManager* coins = CoinManager::instance();
  ASSERT_NE(coins, nullptr);
  // Only the difference is checked, so the coins held beforehand do not matter.
  const int64_t before = coins->count;
  // Tells cutting from rounding: 149.9 must show as 149, not 150.
  game()->set_score(149.9);
  EXPECT_EQ(page()->_score_label->get_text(), "149");
  // Moving the player up to y = -600 ends the game within the 60 frames allowed.
  game()->_player->set_position({0, -600});
  for (int i = 0; i < 60 && game()->state() != State::STOPPED; ++i) frames(1);
  ASSERT_EQ(game()->state(), State::STOPPED);
  seconds(1.5);
  ScoreEndGameOverlay* end = page()->_fd_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_EQ(end->_score_label->get_text(), "Score: 149");
  // The panel shows the best from before this game, while the page's own label already has the new
  // 149.
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_TRUE(end->_revive_button->is_visible());
  EXPECT_EQ(page()->_highscore_label->get_text(), "149");
  EXPECT_EQ(coins->count - before, 2);
}

class GFallDownScreenshotTest : public FallDownPageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_FALL_DOWN_SCREENSHOT_DIR"); }
};

TEST_P(GFallDownScreenshotTest, APanelAGameAndTheEnd) {
  open();
  seconds(0.3);
  save("g_fall_down_config");
  start();
  // Rolling right off the top brick and down through the rows.
  game()->player_direction = 1;
  seconds(0.5);
  game()->player_direction = 0;
  seconds(1.5);
  save("g_fall_down");
  game()->_player->set_position({0, -600});
  seconds(1.5);
  save("g_fall_down_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GFallDownScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
