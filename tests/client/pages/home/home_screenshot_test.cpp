// "/home" drawn headless: the wallet counters above the games tab, in the palette's colours.
// HOME_SCREENSHOT_DIR names the folder of the picture (docs/ for the README's shot).
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/pages/home/home_page.h"
#include "engine/render/render_device.h"
#include "global/services/palettes/palette_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

class HomeScreenshotTest : public HomeTest {
 protected:
  bool draw_frames() const override { return true; }
};

TEST_F(HomeScreenshotTest, HomeShowsTheCountersAboveTheGamesTab) {
  Page::open_first_page(tree(), "/home");
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  GamesTab* tab = home->_games_tab;
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->is_building());
  EXPECT_GT(tab->_grid->get_child_count(), 30);
  // The counters sit above the search row, and the tiles are square.
  EXPECT_LT(tab->_acquirable_overview->get_screen_rect().position.y,
            tab->_search_edit->get_screen_rect().position.y);
  GameButton* tile = tab->get_tile("g_2048");
  ASSERT_NE(tile, nullptr);
  EXPECT_NEAR(tile->get_size().x, tile->get_size().y, 1.0f);
  // The counters follow the palette in force.
  const auto& palette = PaletteManager::instance()->get_palette_in_force();
  ASSERT_TRUE(palette);
  EXPECT_EQ(tab->_acquirable_overview->icons[AcquirableOverview::COIN]->get_self_modulate(),
            palette->color_2);

  engine::Image image = driver->device()->screenshot();
  const char* out = std::getenv("HOME_SCREENSHOT_DIR");
  const std::string path = std::string(out ? out : ".") + "/home.png";
  EXPECT_TRUE(image.save_png(path)) << path;
}

}  // namespace
}  // namespace app::home_test
