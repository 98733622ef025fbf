// "/home" drawn headless: the wallet counters above the games tab, in the palette's colours,
// in every locale. HOME_SCREENSHOT_DIR names the folder of the pictures (docs/ for the
// README's shots).
#include <gtest/gtest.h>

#include <cstdlib>

#include "client/pages/home/home_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "global/services/palettes/palette_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

class HomeScreenshotTest : public HomeTest {
 protected:
  bool first_run_guide() const override { return false; }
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

// The games tab in every locale, on the default and a light palette, and after a search that
// leaves one tile: the pictures beside the README's (docs/home_*.png). One fresh app each.
struct Shot {
  const char* locale;
  const char* palette;
  const char* search;
  const char* file;
};

class GamesTabShotTest : public HomeScreenshotTest, public ::testing::WithParamInterface<Shot> {
 protected:
  void TearDown() override {
    HomeScreenshotTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
};

TEST_P(GamesTabShotTest, ShowsEveryTileInThreeColumnsWithinTheScreen) {
  const Shot& shot = GetParam();
  engine::TranslationServer::get().set_locale(shot.locale);
  PaletteManager* pm = PaletteManager::instance();
  ASSERT_NE(pm, nullptr);
  engine::Ref<Palette> palette = pm->find_palette(shot.palette);
  ASSERT_TRUE(palette);
  pm->apply_palette(palette);
  Page::open_first_page(tree(), "/home");
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  GamesTab* tab = home->_games_tab;
  if (*shot.search) {
    tab->_search_edit->set_text(shot.search);
    tab->_search_edit->text_changed.emit(shot.search);
    frames(2);
    EXPECT_TRUE(tab->get_tile("g_sudoku")->is_visible());
    EXPECT_FALSE(tab->get_tile("g_2048")->is_visible());
  }
  // The grid keeps its columns and nothing runs past the screen's right edge.
  EXPECT_LE(tab->get_screen_rect().end().x, 720.5f);
  EXPECT_NEAR(tab->get_tile("g_sudoku")->get_size().x, (tab->_scroll->get_size().x - 40) / 3, 1.0f);
  engine::Image image = driver->device()->screenshot();
  const char* out = std::getenv("HOME_SCREENSHOT_DIR");
  const std::string path = std::string(out ? out : ".") + "/" + shot.file;
  EXPECT_TRUE(image.save_png(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Shots, GamesTabShotTest,
    ::testing::Values(Shot{"zh_CN", ":PALETTE_DEFAULT", "", "home_zh_CN.png"},
                      Shot{"zh_HK", ":PALETTE_DEFAULT", "", "home_zh_HK.png"},
                      Shot{"en", ":PALETTE_PAPER", "", "home_paper.png"},
                      Shot{"zh_CN", ":PALETTE_PAPER", "", "home_paper_zh_CN.png"},
                      Shot{"zh_HK", ":PALETTE_PAPER", "", "home_paper_zh_HK.png"},
                      Shot{"en", ":PALETTE_DEFAULT", "Sudoku", "home_search.png"}),
    [](const ::testing::TestParamInfo<Shot>& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      return name;
    });

// The first-run guide's page 1 over the games tab, in every locale (docs/home_guide*.png).
class GuideShotTest : public HomeScreenshotTest, public ::testing::WithParamInterface<Shot> {
 protected:
  bool first_run_guide() const override { return true; }
  void TearDown() override {
    HomeScreenshotTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
};

TEST_P(GuideShotTest, ShowsPageOneAboveTheTabBar) {
  const Shot& shot = GetParam();
  engine::TranslationServer::get().set_locale(shot.locale);
  Page::open_first_page(tree(), "/home");
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  HomePageGuide* guide = home->_guide;
  ASSERT_TRUE(guide && guide->is_visible());
  EXPECT_EQ(guide->_page->page_label->get_text(), "(1/5)");
  // The panel sits within the screen, above the tab bar, its text inside it.
  const engine::Rect2 panel = guide->_page->get_screen_rect();
  EXPECT_GE(panel.position.x, 0.0f);
  EXPECT_LE(panel.end().x, 720.5f);
  EXPECT_LE(panel.end().y, home->_tab_bar->get_screen_rect().position.y);
  EXPECT_LE(guide->_page->content_label->get_screen_rect().end().y,
            guide->_page->prev_button->get_screen_rect().position.y);
  engine::Image image = driver->device()->screenshot();
  const char* out = std::getenv("HOME_SCREENSHOT_DIR");
  const std::string path = std::string(out ? out : ".") + "/" + shot.file;
  EXPECT_TRUE(image.save_png(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Shots, GuideShotTest,
    ::testing::Values(Shot{"en", ":PALETTE_DEFAULT", "", "home_guide.png"},
                      Shot{"zh_CN", ":PALETTE_DEFAULT", "", "home_guide_zh_CN.png"},
                      Shot{"zh_HK", ":PALETTE_DEFAULT", "", "home_guide_zh_HK.png"}),
    [](const ::testing::TestParamInfo<Shot>& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace app::home_test
