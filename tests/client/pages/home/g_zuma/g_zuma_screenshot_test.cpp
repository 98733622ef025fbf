// The Zuma page drawn headless in every locale: the configuration panel with both skin sections,
// a game under way with the aim line and a combo, and the end panel. ZUMA_SCREENSHOT_DIR names
// the folder of the pictures (docs/ for the README's); without it they go to the working folder.
#include <gtest/gtest.h>

#include "client/pages/home/g_zuma/g_zuma_page.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;

class GZumaScreenshotTest : public testsupport::LocaleShotTest {
 protected:
  void SetUp() override {
    LocaleShotTest::SetUp();
    if (HasFatalFailure()) return;
    page = dynamic_cast<GZumaPage*>(Page::open_first_page(tree(), "/home/g_zuma"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.8);
  }
  bool wait_for(State s) {
    for (int i = 0; i < 3000 && page->_game->state() != s; ++i) frames(1);
    return page->_game->state() == s;
  }
  GZumaPage* page = nullptr;
};

TEST_P(GZumaScreenshotTest, ConfigurationPlayAndEnd) {
  ZumaConfigOverlay* config = page->_zuma_config_overlay;
  config->_endless_toggle->set_pressed(true);
  seconds(0.3);
  save_screen("g_zuma_config", "ZUMA_SCREENSHOT_DIR");

  config->_endless_toggle->set_pressed(false);
  config->_start_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  seconds(1.5);
  // Aimed up and to the left, the finger held so the line shows.
  const engine::Vector2 at = page->_shooter->get_global_position() + engine::Vector2(-160, -220);
  input().press(at);
  seconds(0.2);
  page->_board->set_combo(4);
  seconds(0.4);
  save_screen("g_zuma", "ZUMA_SCREENSHOT_DIR");
  input().release(at);

  for (int i = 0; i < 1200 && page->_game->state() != State::STOPPED; ++i) {
    page->_board->set_move_speed(100000);
    frames(1);
  }
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  save_screen("g_zuma_end", "ZUMA_SCREENSHOT_DIR");
}

INSTANTIATE_TEST_SUITE_P(Locales, GZumaScreenshotTest, APP_SHIPPED_LOCALES,
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app
