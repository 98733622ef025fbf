// The Quick 100 page in the whole app: the panel's switches, the clock and best following the
// game, the end panel of a first normal game and of lost challenges, and pictures of a hard
// game, the start panel and the end panel in each shipped locale (G_QUICK_100_SCREENSHOT_DIR
// names their folder, the working folder by default; docs/ for the README's).
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_quick_100/g_quick_100_page.h"
#include "engine/util/time_text.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/app_settings_manager.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

// The base is a parameter so that the same helpers serve the plain tests and the locale pictures.
// It must supply current(), tree(), tap(), frames() and seconds(). They are called through this->
// because the compiler does not search a dependent base for bare names.
template <typename Base>
class Q100PageFixture : public Base {
 protected:
  // Looked up on each call and null on another page. game() and panel() use it unchecked, so
  // open() must come first.
  GQuick100Page* page() { return dynamic_cast<GQuick100Page*>(this->current()); }
  GQuick100* game() { return page()->_game; }
  Q100ConfigOverlay* panel() { return page()->_q100_config_overlay; }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_quick_100"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  // The limit is in seconds, at 60 frames each: the default of 30 allows 1800 frames.
  bool wait_for(State s, double limit = 30) {
    for (int i = 0; i < int(limit * 60) && game()->state() != s; ++i) this->frames(1);
    return game()->state() == s;
  }
  void start() {
    this->tap(panel()->_start_button);
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void challenge(double count, double limit) {
    // Tapped only when the challenge is off, since a second tap would switch it back to the normal
    // mode.
    if (!panel()->is_challenge()) this->tap(panel()->_challenge_toggle);
    panel()->_count_slider->set_value(count);
    panel()->_time_limit_slider->set_value(limit);
    start();
  }
  void tap_value(int v) { this->tap(game()->bubble_of(v)); }
  void revive() {
    this->tap(page()->_q100_endgame_overlay->_revive_button);
    ASSERT_TRUE(wait_for(State::STARTED, 5));
  }
};
using GQuick100PageTest = Q100PageFixture<testsupport::AppTest>;

TEST_F(GQuick100PageTest, ThePanelSwitchesBetweenTheModesAndStoresTheHint) {
  open();
  Q100ConfigOverlay* c = panel();
  EXPECT_TRUE(c->_normal_container->is_visible());
  EXPECT_FALSE(c->_count_container->is_visible_in_tree());
  EXPECT_FALSE(c->_time_limit_container->is_visible_in_tree());
  EXPECT_EQ(c->_count_label->get_text(), "Bubbles: 50");
  EXPECT_EQ(c->_time_limit_label->get_text(), "Time limit: 01:00");
  // Both values lie outside their sliders' ranges and are held to the nearest end: 3 becomes 10
  // bubbles, and 1000 s becomes 600 s, shown as 10:00.
  c->_count_slider->set_value(3);
  c->_time_limit_slider->set_value(1000);
  EXPECT_EQ(c->_count_label->get_text(), "Bubbles: 10");
  EXPECT_EQ(c->_time_limit_label->get_text(), "Time limit: 10:00");
  tap(c->_challenge_toggle);
  EXPECT_FALSE(c->_normal_container->is_visible());
  EXPECT_TRUE(c->_count_container->is_visible_in_tree());
  EXPECT_TRUE(c->_time_limit_container->is_visible_in_tree());
  tap(c->_challenge_toggle);
  EXPECT_TRUE(c->_normal_container->is_visible());

  // The hint is tested in both directions: a tap on the switch changes the stored setting, and a
  // change of the setting moves the switch without a tap.
  engine::Setting* hint = AppSettingsManager::instance()->get_setting("g_quick_100", "hint");
  EXPECT_FALSE(c->_settings->is_pressed());
  tap(c->_settings);
  EXPECT_TRUE(hint->get_value().as_bool(false));
  hint->set_value(false);
  EXPECT_FALSE(c->_settings->is_pressed());
}

TEST_F(GQuick100PageTest, AFirstGameEndsWithNoBestWhileThePageShowsTheNewTime) {
  open();
  start();
  EXPECT_EQ(game()->count(), 20);
  EXPECT_TRUE(page()->_best_container->is_visible());
  EXPECT_FALSE(page()->_time_bar->is_visible());
  EXPECT_EQ(page()->_best_label->get_text(), "-");
  seconds(1.0);
  // A bubble out of turn must leave the expected number at 1, so the loop below can still start
  // from the beginning.
  tap_value(2);  // 1 expected: nothing
  EXPECT_EQ(game()->expected(), 1);
  for (int v = 1; v <= 20; ++v) tap_value(v);
  ASSERT_TRUE(wait_for(State::STOPPED, 5));
  seconds(1.5);
  Q100EndGameOverlay* end = page()->_q100_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_EQ(end->get_title(), ":GAME_OVER");
  // The panel keeps the best from before the game, so a first game shows a dash although the page
  // already has the new time.
  EXPECT_EQ(end->_best_label->get_text(), "-");
  EXPECT_TRUE(end->_best_container->is_visible());
  EXPECT_FALSE(end->_revive_button->is_visible());
  const std::string time = engine::format_time_mm_ss_sss(game()->time);
  EXPECT_EQ(end->_time_label->get_text(), time);
  EXPECT_EQ(page()->_best_label->get_text(), time);
}

TEST_F(GQuick100PageTest, EveryLostChallengeIsADefeatOfferingTheRevive) {
  // Enough for the two revives below, with one ticket to spare.
  TicketManager::instance()->count = 3;
  open();
  challenge(10, 10);
  EXPECT_EQ(game()->count(), 10);
  EXPECT_TRUE(page()->_time_bar->is_visible());
  EXPECT_FALSE(page()->_best_container->is_visible());
  seconds(5);
  // Only the start of the text is compared, which holds for any time under ten seconds, so the
  // exact frame does not matter.
  EXPECT_EQ(page()->_time_label->get_text().substr(0, 4), "00:0");
  EXPECT_NEAR(page()->_time_bar->get_max(), 10, 1e-9);
  Q100EndGameOverlay* end = page()->_q100_endgame_overlay;
  for (int round = 0; round < 2; ++round) {
    // Nothing is tapped, so the clock runs out; the default wait of 30 s is well above the 10 s
    // limit.
    ASSERT_TRUE(wait_for(State::STOPPED)) << round;
    seconds(1.5);
    EXPECT_EQ(end->get_title(), ":DEFEAT") << round;
    EXPECT_TRUE(end->_revive_button->is_visible()) << round;
    EXPECT_FALSE(end->_best_container->is_visible());
    // The fallback of -1 tells a missing entry from a reward of zero: the coin entry must be there
    // and be 0.
    EXPECT_EQ(end->get_reward().get("coin", -1).as_int(-1), 0);
    EXPECT_EQ(end->get_reward().get("tcg", -1).as_int(-1), 1);
    revive();
    // The chosen limit again.
    EXPECT_NEAR(game()->time_remaining(), 10, 0.1) << round;
    EXPECT_NEAR(page()->_time_bar->get_max(), game()->time_limit, 1e-9);
  }
  for (int v = 1; v <= 10; ++v) tap_value(v);
  ASSERT_TRUE(wait_for(State::STOPPED, 5));
  seconds(1.5);
  EXPECT_EQ(end->get_title(), ":VICTORY");
  EXPECT_FALSE(end->_revive_button->is_visible());
}

class GQuick100ScreenshotTest : public Q100PageFixture<testsupport::LocaleShotTest> {
 protected:
  // Fixes the environment variable, so the test names only the picture.
  void save(const std::string& name) { save_screen(name, "G_QUICK_100_SCREENSHOT_DIR"); }
};

TEST_P(GQuick100ScreenshotTest, APanelAHardGameAndTheEnd) {
  open();
  tap(panel()->_challenge_toggle);
  seconds(0.3);
  save("g_quick_100_config");
  // Back to the normal mode, where the difficulty chosen next decides the number of bubbles: 200
  // for hard.
  tap(panel()->_challenge_toggle);
  panel()->_difficulty_slider->set_difficulty(Difficulty::HARD);
  seconds(0.3);
  start();
  EXPECT_EQ(game()->count(), 200);
  seconds(2.0);
  // The signal is emitted directly instead of tapping, so seven bubbles go within one frame and
  // without the waits of tap().
  for (int v = 1; v <= 7; ++v) game()->bubble_of(v)->pressed.emit();
  seconds(0.1);
  save("g_quick_100");
  // The remaining 193 also go without a step between them, so the game has to move its expected
  // number on at once within each signal.
  for (int v = 8; v <= 200; ++v) game()->bubble_of(v)->pressed.emit();
  seconds(1.5);
  save("g_quick_100_end");
}

// Runs the whole picture sequence once for each locale in the shared list.
INSTANTIATE_TEST_SUITE_P(Locales, GQuick100ScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
