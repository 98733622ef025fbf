// The Pong page inside the whole app: the controllers under two fingers at once, which of them
// take touches in each mode, serves from a touch, the live scores, the end panel with its
// reward, and pictures of the page in each shipped locale (DUO_SCREENSHOT_DIR names their
// folder; docs/ for the README's shot).
#include "client/pages/home/g_pong/g_pong_page.h"

#include <gtest/gtest.h>

#include "engine/input/input_injector.h"
#include "engine/ui/gui.h"
#include "game/g_pong/pong_player_utils.h"
#include "global/services/acquirables/coin_manager.h"
#include "support/duo_page_test.h"

namespace app {
namespace {

using engine::Vector2;
using State = Game::State;

class GPongPageTest : public testsupport::DuoPageTest<GPongPage> {
 protected:
  GPong* game() { return page->_game; }
  PongConfigOverlay* config() { return page->_pong_config_overlay; }
  float y1() { return game()->p1->get_position().y; }
  float y2() { return game()->p2->get_position().y; }
  // Plays points out past `side` until the game ends.
  void score_until_end(int side) {
    for (int i = 0; i < 8 && game()->state() == State::STARTED; ++i) {
      game()->p1->set_position({game()->p1->get_position().x, 5000});
      game()->p2->set_position({game()->p2->get_position().x, 5000});
      game()->ball->set_direction({side == Player::P1 ? -1.0f : 1.0f, 0});
      seconds(1.2);
    }
    seconds(1.5);
  }
};

TEST_F(GPongPageTest, TwoFingersMoveBothPaddlesAtOnce) {
  start(config()->_pvp_button);
  EXPECT_FALSE(page->_p1_controller->is_disabled());
  EXPECT_FALSE(page->_p2_controller->is_disabled());
  engine::InputInjector& in = input();
  in.press({150, 300}, 0);
  in.press({570, 1000}, 1);
  frames(1);
  // Each half of the screen is its seat's.
  EXPECT_EQ(engine::Gui::of(&tree())->get_pressed_control(0), page->_p1_controller);
  EXPECT_EQ(engine::Gui::of(&tree())->get_pressed_control(1), page->_p2_controller);
  seconds(0.3);  // the snap
  EXPECT_NEAR(y1(), 300 - 640, 1);
  EXPECT_NEAR(y2(), 1000 - 640, 1);
  EXPECT_FALSE(game()->ball->is_resting());  // a press serves
  // Both drag in the same frame; each paddle follows its own finger at once.
  in.move({160, 500}, 0);
  in.move({560, 200}, 1);
  frames(1);
  EXPECT_NEAR(y1(), 500 - 640, 1e-3);
  EXPECT_NEAR(y2(), 200 - 640, 1e-3);
  // Past the screen's edge too: heights are not bounded.
  in.move({160, 1400}, 0);
  frames(1);
  EXPECT_NEAR(y1(), 1400 - 640, 1e-3);
  in.release(0);
  in.release(1);
  frames(1);
  EXPECT_EQ(page->_p1_controller->get_finger(), PongController::NO_FINGER);
  EXPECT_EQ(page->_p2_controller->get_finger(), PongController::NO_FINGER);
}

TEST_F(GPongPageTest, ALaterFingerTakesOverAndLiftingTheFollowedOneFreesIt) {
  start(config()->_pvp_button);
  engine::InputInjector& in = input();
  PongController* c = page->_p1_controller;
  in.press({100, 400}, 0);
  seconds(0.3);
  EXPECT_EQ(c->get_finger(), 0);
  in.press({200, 800}, 1);
  seconds(0.3);
  EXPECT_EQ(c->get_finger(), 1);
  EXPECT_NEAR(y1(), 800 - 640, 1);
  // The first finger no longer moves it, nor frees it when lifted.
  in.move({100, 100}, 0);
  frames(1);
  EXPECT_NEAR(y1(), 800 - 640, 1);
  in.release(0);
  frames(1);
  EXPECT_EQ(c->get_finger(), 1);
  in.move({200, 900}, 1);
  frames(1);
  EXPECT_NEAR(y1(), 900 - 640, 1e-3);
  in.release(1);
  frames(1);
  EXPECT_EQ(c->get_finger(), PongController::NO_FINGER);
  in.move({200, 300}, 1);  // a finger that is up moves nothing
  frames(1);
  EXPECT_NEAR(y1(), 900 - 640, 1e-3);
}

TEST_F(GPongPageTest, AgainstTheBotOnlyThePersonsSurfaceTakesTouches) {
  start_pve(config(), Player::P2);
  EXPECT_TRUE(page->_p1_controller->is_disabled());
  EXPECT_FALSE(page->_p2_controller->is_disabled());
  EXPECT_EQ(game()->bot->player.get(), game()->p1);
  input().tap({150, 1000}, 0);
  seconds(0.3);
  EXPECT_TRUE(game()->ball->is_resting());  // P1's side serves nothing
  input().tap({570, 1000}, 0);
  frames(2);
  EXPECT_FALSE(game()->ball->is_resting());
}

TEST_F(GPongPageTest, ScoresShowAsNumbersAndTheEndPanelPaysTheReward) {
  start(config()->_pvp_button);
  EXPECT_EQ(page->_p1_score_label->get_text(), "0");
  score_until_end(Player::P1);  // P2 scores every point
  ASSERT_EQ(game()->state(), State::STOPPED);
  EXPECT_EQ(page->_p1_score_label->get_text(), "0");
  EXPECT_EQ(page->_p2_score_label->get_text(), "5");
  PongEndGameOverlay* end = page->_pong_endgame_overlay;
  EXPECT_EQ(end->get_title(), ":VICTORY");
  EXPECT_FALSE(end->_revive_button->is_visible());
  EXPECT_EQ(end->_p2_score_label->get_text(), "5");
  EXPECT_EQ(end->_winner_rect->get_self_modulate(), PongPlayerUtils::get_modulate(Player::P2));
  EXPECT_EQ(CoinManager::instance()->count, 2);
  // A touch on the court behind the panel serves nothing.
  game()->continue_async().detach();
  EXPECT_TRUE(game()->ball->is_resting());
}

TEST_F(GPongPageTest, LosingToTheBotIsADefeatWithoutReward) {
  start_pve(config(), Player::P1);
  score_until_end(Player::P1);
  ASSERT_EQ(game()->state(), State::STOPPED);
  EXPECT_EQ(page->_pong_endgame_overlay->get_title(), ":DEFEAT");
  EXPECT_EQ(CoinManager::instance()->count, 0);
}

TEST_F(GPongPageTest, TouchesOnceTheGameIsDecidedServeNothing) {
  start(config()->_pvp_button);
  game()->set_p2_score(4);
  game()->p1->set_position({game()->p1->get_position().x, 5000});
  game()->ball->set_direction({-1, 0});
  for (int i = 0; i < 120 && game()->get_p2_score() < 5; ++i) frames(1);
  ASSERT_EQ(game()->get_p2_score(), 5);
  // Both halves, every few frames, while the ball's reset and the end panel's slide run.
  for (int i = 0; i < 40; ++i) {
    input().tap({i % 2 ? 570.0f : 150.0f, 1000}, 0);
    frames(2);
    ASSERT_TRUE(game()->ball->is_resting()) << i;
  }
  ASSERT_EQ(game()->state(), State::STOPPED);
  // And while the configuration panel slides back in after the restart.
  tap(page->_pong_endgame_overlay->_restart_button);
  for (int i = 0; i < 40; ++i) {
    input().tap({150, 1000}, 0);
    frames(2);
    ASSERT_TRUE(game()->ball->is_resting()) << i;
  }
  EXPECT_EQ(game()->state(), State::CONFIGURING);
  seconds(1);  // the panel's slide
  // The next game starts from rest at 0 to 0.
  start(config()->_pvp_button);
  EXPECT_TRUE(game()->ball->is_resting());
  EXPECT_EQ(page->_p2_score_label->get_text(), "0");
}

class GPongScreenshotTest : public GPongPageTest,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  const char* locale() const override { return GetParam(); }
};

TEST_P(GPongScreenshotTest, ConfigurationRallyAndEnd) {
  shot("config");
  start(config()->_pvp_button);
  game()->set_p1_score(2);
  game()->set_p2_score(3);
  game()->p1->set_position({game()->p1->get_position().x, -120});
  game()->p2->set_position({game()->p2->get_position().x, 60});
  // Towards P2's paddle: the shot shows the burst of the rebound.
  game()->ball->set_position({0, 150});
  game()->ball->set_direction(Vector2(1, -0.3f) / Vector2(1, -0.3f).length());
  for (int i = 0; i < 120 && game()->ball->contacts() == 0; ++i) frames(1);
  frames(8);
  shot("rally");
  score_until_end(Player::P2);
  shot("end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GPongScreenshotTest, ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
