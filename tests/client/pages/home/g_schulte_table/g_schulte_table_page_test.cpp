// The Schulte Table page in the whole app: the counters follow the game, a pause stops the
// clock, the grid fits the screen at every size, the end panel shows the best from before the
// game, and pictures of a 9 × 9 game, the start panel and the end panel in each shipped locale
// (G_SCHULTE_TABLE_SCREENSHOT_DIR names their folder, the working folder by default; docs/ for
// the README's).
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_schulte_table/g_schulte_table_page.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

template <typename Base>
class SchultePageFixture : public Base {
 protected:
  GSchulteTablePage* page() { return dynamic_cast<GSchulteTablePage*>(this->current()); }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_schulte_table"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  void start(int size) {
    page()->_schulte_config_overlay->_size_slider->set_value(size);
    this->tap(page()->_schulte_config_overlay->_start_button);
    for (int i = 0; i < 120 && page()->_game->state() != State::STARTED; ++i) this->frames(1);
    ASSERT_EQ(page()->_game->state(), State::STARTED);
  }
  void tap_value(int v) { this->tap(page()->_board->cell_of(v)); }
};
using GSchulteTablePageTest = SchultePageFixture<testsupport::AppTest>;

TEST_F(GSchulteTablePageTest, TheCountersFollowTheGameAndAPauseStopsTheClock) {
  open();
  start(3);
  tap_value(1);
  tap_value(2);
  EXPECT_EQ(page()->_score_label->get_text(), "20");
  const double before = page()->_board->elapsed_time;
  page()->pause_game(true);
  seconds(2.0);
  EXPECT_DOUBLE_EQ(page()->_board->elapsed_time, before);
  const std::string shown = page()->_time_label->get_text();
  seconds(0.5);
  EXPECT_EQ(page()->_time_label->get_text(), shown);
  page()->pause_game(false);
  seconds(0.5);
  EXPECT_GT(page()->_board->elapsed_time, before);
}

TEST_F(GSchulteTablePageTest, TheGridFitsTheScreenAtEverySize) {
  open();
  for (int size = 3; size <= 9; ++size) {
    start(size);
    seconds(0.2);
    const engine::Rect2 grid = page()->_board->get_global_rect();
    const engine::Rect2 info = page()->_info_bar->get_global_rect();
    EXPECT_GE(grid.position.x, 0) << size;
    EXPECT_LE(grid.position.x + grid.size.x, 720) << size;
    EXPECT_GE(grid.position.y, info.position.y + info.size.y) << size;
    EXPECT_LE(grid.position.y + grid.size.y, 1280) << size;
    EXPECT_NEAR(grid.position.x + grid.size.x / 2, 360, 1) << size;
    // A restart comes from the pause panel.
    page()->pause_game(true);
    page()->_game->restart_async().detach();
    seconds(1.0);
    ASSERT_EQ(page()->_game->state(), State::CONFIGURING) << size;
  }
}

TEST_F(GSchulteTablePageTest, TheEndPanelShowsTheBestFromBeforeTheGame) {
  open();
  start(3);
  for (int v = 1; v <= 9; ++v) page()->_board->cell_of(v)->pressed.emit();
  seconds(1.5);
  auto* end = page()->_schulte_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_EQ(end->_score_label->get_text(), "Score: 450");
  EXPECT_FALSE(end->_revive_button->is_visible());
  tap(end->_restart_button);
  seconds(1.0);
  start(3);
  EXPECT_EQ(page()->_best_label->get_text(), "450");
}

class GSchulteTableScreenshotTest : public SchultePageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_SCHULTE_TABLE_SCREENSHOT_DIR"); }
};

TEST_P(GSchulteTableScreenshotTest, APanelAGameAndTheEnd) {
  open();
  page()->_schulte_config_overlay->_size_slider->set_value(9);
  seconds(0.3);
  save("g_schulte_table_config");
  start(9);
  seconds(0.5);
  for (int v = 1; v <= 12; ++v) page()->_board->cell_of(v)->pressed.emit();
  page()->_board->cell_of(40)->pressed.emit();
  seconds(0.1);
  save("g_schulte_table");
  for (int v = 13; v <= 81; ++v) page()->_board->cell_of(v)->pressed.emit();
  seconds(1.5);
  save("g_schulte_table_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GSchulteTableScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app
