// The Spin Around page in the whole app: the countdown runs from the start, the hand turns
// counter-clockwise in the first game and back at every hit and revive, a hit on the target
// scores 1 and in the centre 5, normal mode speeds the hand up and endless mode does not, a
// game without points still pays a card pull, and taps count only while the game is started.
// SPIN_AROUND_SCREENSHOT_DIR names the pictures' folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/pages/home/g_spin_around/g_spin_around_page.h"
#include "client/pages/home/reflex/reflex_fixture.h"
#include "engine/render/render_device.h"

namespace app {
namespace {

constexpr double kPi = 3.14159265358979323846;

class GSpinAroundPageTest : public ReflexPageFixture<GSpinAroundPage> {
 protected:
  GSpinAround* spin() { return page->_game; }
  // Puts the hand `deg` degrees clockwise of the target's middle and taps.
  void tap_at(double deg) {
    spin()->_hand->set_rotation(float(spin()->_trigger->get_rotation() + deg * kPi / 180.0));
    spin()->hit();
    frames(1);
  }
  void settle_throw() { seconds(0.3); }
};

TEST_F(GSpinAroundPageTest, TheSizesGiveTheThresholdsAndTheCountdownRunsFromTheStart) {
  EXPECT_NEAR(spin()->target_threshold(),
              SaRules::threshold_deg(GSpinAround::TARGET_WIDTH, GSpinAround::HAND_WIDTH,
                                     GSpinAround::ZONE_HEIGHT),
              1e-9);
  EXPECT_GT(spin()->target_threshold(), 2 * spin()->centre_threshold());
  EXPECT_GT(spin()->centre_threshold(), 2.0);
  start();
  EXPECT_TRUE(game->is_counting_down());
  seconds(1.0);
  EXPECT_NEAR(page->_time_bar->get_max(), 5.0, 1e-9);
  EXPECT_NEAR(page->_time_bar->get_value(), 4.0, 0.1);
  seconds(4.1);
  EXPECT_TRUE(wait_for(State::STOPPED));
}

TEST_F(GSpinAroundPageTest, HitsScoreOneOnTheTargetAndFiveInTheCentre) {
  start();
  const double between = (spin()->target_threshold() + spin()->centre_threshold()) / 2;
  tap_at(between);
  EXPECT_EQ(game->score, 1);
  settle_throw();
  tap_at(-between);
  EXPECT_EQ(game->score, 2);
  settle_throw();
  tap_at(spin()->centre_threshold() * 0.9);
  EXPECT_EQ(game->score, 7);
  EXPECT_EQ(page->_score_label->get_text(), "7");
  // The target was thrown each time, 45 to 180 degrees.
  const float before = spin()->_trigger->get_rotation();
  tap_at(0);
  settle_throw();
  const double moved = SaRules::angle_between_deg(before, spin()->_trigger->get_rotation());
  EXPECT_GE(moved, 45.0 - 1e-3);
  EXPECT_FLOAT_EQ(spin()->_sub_trigger->get_rotation(), spin()->_trigger->get_rotation());
  tap_at(spin()->target_threshold() + 1.0);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(game->score, 12);
}

TEST_F(GSpinAroundPageTest, HitsAndRevivesReverseTheHandAndEachGameStartsOpposite) {
  start();
  EXPECT_EQ(spin()->direction, -1);  // the first game turns counter-clockwise
  float r = spin()->_hand->get_rotation();
  seconds(0.1);
  EXPECT_LT(spin()->_hand->get_rotation(), r);
  tap_at(0);
  EXPECT_EQ(spin()->direction, 1);
  r = spin()->_hand->get_rotation();
  seconds(0.1);
  EXPECT_GT(spin()->_hand->get_rotation(), r);
  settle_throw();
  tap_at(90);
  revive();
  EXPECT_EQ(spin()->direction, -1);
  EXPECT_FALSE(game->is_counting_down());
  tap_at(90);
  restart();
  start();
  EXPECT_EQ(spin()->direction, 1);  // opposite to where the last game ended
}

TEST_F(GSpinAroundPageTest, NormalModeSpeedsUpAndEndlessModeKeepsSpeedAndTime) {
  start(false);
  for (int i = 0; i < 3; ++i) {
    tap_at(0);
    settle_throw();
  }
  EXPECT_NEAR(spin()->speed, 2.3, 1e-9);
  tap_at(120);
  restart();
  start(true);
  for (int i = 0; i < 3; ++i) {
    tap_at(0);
    settle_throw();
  }
  EXPECT_DOUBLE_EQ(spin()->speed, 2.0);
  EXPECT_DOUBLE_EQ(game->wait_time, 5.0);
}

TEST_F(GSpinAroundPageTest, AGameWithoutPointsStillPaysACardPull) {
  start();
  tap_at(150);
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.0);
  EXPECT_EQ(end->get_reward().get("tcg", 0).as_int(), 1);
  EXPECT_EQ(end->get_reward().get("coin", 0).as_int(), 0);
}

TEST_F(GSpinAroundPageTest, TapsOutsideAStartedGameChangeNothing) {
  const float target = spin()->_trigger->get_rotation();
  tap_at(0);
  page->_tap_button->press();
  EXPECT_EQ(game->state(), State::CONFIGURING);
  EXPECT_EQ(game->score, 0);
  EXPECT_FLOAT_EQ(spin()->_trigger->get_rotation(), target);

  start();
  spin()->_hand->set_rotation(spin()->_trigger->get_rotation());
  input().key_tap("Space");
  frames(1);  // the hand turns under 2 degrees in a frame: still in the centre
  EXPECT_EQ(game->score, 5);
  settle_throw();
  page->pause_game(true);
  frames(2);
  ASSERT_EQ(game->state(), State::PAUSED);
  const int dir = spin()->direction;
  tap_at(0);
  input().key_tap("Space");
  const float hand = spin()->_hand->get_rotation();
  seconds(0.5);
  EXPECT_EQ(game->score, 5);
  EXPECT_EQ(spin()->direction, dir);
  EXPECT_FLOAT_EQ(spin()->_hand->get_rotation(), hand);  // the hand stands still
  page->pause_game(false);
  frames(2);

  tap_at(100);
  ASSERT_TRUE(wait_for(State::STOPPED));
  tap_at(0);
  input().key_tap("Space");
  frames(2);
  EXPECT_EQ(game->state(), State::STOPPED);
  EXPECT_EQ(game->score, 5);
}

class GSpinAroundLocaleTest : public GSpinAroundPageTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    locale = GetParam();
    GSpinAroundPageTest::SetUp();
  }
  void shot(const std::string& name) {
    const char* out = std::getenv("SPIN_AROUND_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
};

TEST_P(GSpinAroundLocaleTest, ConfigurationMidGameAndEnd) {
  shot("g_spin_around_config");
  start();
  for (int i = 0; i < 3; ++i) {
    tap_at(0);
    settle_throw();
  }
  tap_at(spin()->centre_threshold() + 2);
  seconds(0.05);
  shot("g_spin_around");
  seconds(0.3);
  tap_at(160);
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  shot("g_spin_around_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GSpinAroundLocaleTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app
