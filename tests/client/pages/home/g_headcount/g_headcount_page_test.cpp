// The Headcount page in the whole app: the answer panel and its keypad, the counters, the
// revive, and pictures of a wave and of the answer panel in each shipped locale
// (G_HEADCOUNT_SCREENSHOT_DIR names their folder, the working folder by default).
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_headcount/g_headcount_page.h"
#include "engine/scene2d/viewport.h"
#include "global/services/acquirables/ticket_manager.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

// Base is a parameter so that the same helpers drive the plain app tests and the locale pictures.
// Members of Base are reached through this->, because names from a dependent base are not found by
// unqualified lookup inside a template.
template <typename Base>
class HeadcountPageFixture : public Base {
 protected:
  // Looked up afresh on each call; it is null while some other page is current, so tests call
  // open() first.
  GHeadcountPage* page() { return dynamic_cast<GHeadcountPage*>(this->current()); }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_headcount"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  // Goes through the configuration overlay, which must be on screen. A failed ASSERT here leaves
  // only this helper, and the test body runs on.
  void start(const engine::Ref<Difficulty>& d) {
    page()->_headcount_config_overlay->_difficulty_slider->set_difficulty(d);
    this->tap(page()->_headcount_config_overlay->_start_button);
    for (int i = 0; i < 120 && page()->_game->state() != State::STARTED; ++i) this->frames(1);
    ASSERT_EQ(page()->_game->state(), State::STARTED);
  }
  // The panel is tested before a frame passes, so a panel left open would count as the next
  // answer. Gives up after 3600 frames.
  bool wait_answer() {
    for (int i = 0; i < 60 * 60; ++i) {
      if (page()->_answer_panel->is_visible()) return true;
      this->frames(1);
    }
    return false;
  }
  // Takes non-negative values only, as a minus sign would index before the first button. Digits
  // are appended to what is already entered: 12 taps 1, then 2, then confirm.
  void type(int value) {
    for (char c : std::to_string(value)) this->tap(page()->_digit_buttons[c - '0']);
    this->tap(page()->_confirm_button);
  }
};
using GHeadcountPageTest = HeadcountPageFixture<testsupport::AppTest>;

TEST_F(GHeadcountPageTest, TheKeypadTypesAtMostFourDigitsAndConfirmsOnlyAnEntry) {
  open();
  start(Difficulty::EASY);
  EXPECT_FALSE(page()->_answer_panel->is_visible());
  ASSERT_TRUE(wait_answer());
  GHeadcountPage* p = page();
  tap(p->_confirm_button);  // nothing to confirm
  EXPECT_TRUE(p->_answer_panel->is_visible());
  EXPECT_EQ(p->_entry_label->get_text(), "?");
  // The first four taps fill the entry with 0001 and the fifth, the 2, is dropped.
  for (int d : {0, 0, 0, 1, 2}) tap(p->_digit_buttons[d]);
  EXPECT_EQ(p->_entry_label->get_text(), "0001");
  tap(p->_backspace_button);
  EXPECT_EQ(p->_entry_label->get_text(), "000");
  tap(p->_backspace_button);
  tap(p->_backspace_button);
  tap(p->_backspace_button);
  tap(p->_backspace_button);  // empty: nothing
  EXPECT_EQ(p->_entry_label->get_text(), "?");
  // "0003" is read as 3.
  const int normal = p->_game->normal_inside();
  // Both counts are read before the answer is confirmed: the normal ones are what must be typed,
  // but everyone inside is what the score grows by.
  const int everyone = p->_game->everyone_inside();
  // The two zeros use two of the four places, so the count typed after them must be below 100 to
  // fit whole.
  tap(p->_digit_buttons[0]);
  tap(p->_digit_buttons[0]);
  type(normal);
  EXPECT_FALSE(p->_answer_panel->is_visible());
  EXPECT_EQ(p->_game->get_score(), everyone);
  EXPECT_EQ(p->_score_label->get_text(), std::to_string(p->_game->get_score()));
}

TEST_F(GHeadcountPageTest, AWrongAnswerEndsAndTheBestLabelWaitsForTheNextStart) {
  open();
  start(Difficulty::HARD);
  ASSERT_TRUE(wait_answer());
  type(page()->_game->normal_inside());
  // Kept from the first, right answer; the wrong one that follows must add nothing to it.
  const int64_t score = page()->_game->get_score();
  ASSERT_TRUE(wait_answer());
  // One more than the true count is wrong whatever crowd was drawn.
  type(page()->_game->normal_inside() + 1);
  seconds(1.5);
  auto* end = page()->_headcount_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_EQ(end->_score_label->get_text(), "Score: " + std::to_string(score));
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_TRUE(end->_revive_button->is_visible());
  EXPECT_EQ(page()->_highscore_label->get_text(), "0");
  tap(end->_restart_button);
  seconds(1.0);
  start(Difficulty::HARD);
  // The best score reaches the page's label only now; after the end it still read 0.
  EXPECT_EQ(page()->_highscore_label->get_text(), std::to_string(score));
  EXPECT_EQ(page()->_score_label->get_text(), "0");
}

TEST_F(GHeadcountPageTest, TheReviveButtonGoesOnWithAnEmptyHouseAndTheNextCrowd) {
  open();
  TicketManager* tickets = TicketManager::instance();
  ASSERT_NE(tickets, nullptr);
  // Set by hand so that the revive does not depend on the count the app starts with.
  tickets->count = 2;
  start(Difficulty::EASY);
  ASSERT_TRUE(wait_answer());
  type(page()->_game->normal_inside() + 1);
  seconds(1.5);
  auto* end = page()->_headcount_endgame_overlay;
  ASSERT_TRUE(end->_revive_button->is_visible());
  tap(end->_revive_button);
  for (int i = 0; i < 180 && page()->_game->state() != State::STARTED; ++i) frames(1);
  ASSERT_EQ(page()->_game->state(), State::STARTED);
  // Checked as soon as the game is started again, before the next crowd has had time to go in.
  EXPECT_EQ(page()->_game->everyone_inside(), 0);
  ASSERT_TRUE(wait_answer());
  EXPECT_EQ(page()->_game->everyone_inside(), 4);
  type(page()->_game->normal_inside() + 1);
  seconds(1.5);
  EXPECT_FALSE(end->_revive_button->is_visible());  // once per game
}

TEST_F(GHeadcountPageTest, TheStreetFollowsAResize) {
  open();
  auto* vp = engine::Viewport::of(&tree());
  ASSERT_NE(vp, nullptr);
  const engine::Vector2 before = vp->get_visible_size();
  // Expected places come from the viewport's visible size, not from the window size, since the two
  // need not be equal.
  EXPECT_EQ(page()->_stage->house->get_position(), headcount::places_for(before).house);
  vp->set_window_size({900, 1400});
  frames(2);
  const engine::Vector2 after = vp->get_visible_size();
  EXPECT_EQ(page()->_stage->exit->get_position(), headcount::places_for(after).exit);
  EXPECT_EQ(page()->_stage->chimney->get_position(), headcount::places_for(after).chimney);
}

class GHeadcountScreenshotTest : public HeadcountPageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_HEADCOUNT_SCREENSHOT_DIR"); }
};

TEST_P(GHeadcountScreenshotTest, AWaveAndTheAnswer) {
  open();
  save("g_headcount_config");
  start(Difficulty::HARD);
  seconds(1.6);
  save("g_headcount");
  ASSERT_TRUE(wait_answer());
  // One digit is typed so that the picture shows an entry in place of the question mark.
  tap(page()->_digit_buttons[1]);
  save("g_headcount_answer");
}

INSTANTIATE_TEST_SUITE_P(Locales, GHeadcountScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
