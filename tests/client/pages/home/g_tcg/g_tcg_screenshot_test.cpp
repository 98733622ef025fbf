// The card-pull page drawn headless in every locale: ten cards drawn, and the album sorted by
// the copies owned. HOME_SCREENSHOT_DIR names the folder of the pictures (docs/ for the
// README's shots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/render_device.h"
#include "g_tcg_fixture.h"

namespace app::tcg_test {
namespace {

class GTcgShotTest : public GTcgTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  const char* locale() const override { return GetParam(); }
  std::string collection() const override { return "[card]\n0=0\n3=3\n1=2\n10=1\n"; }
  void save(const std::string& name) {
    const std::string locale = GetParam();
    const char* out = std::getenv("HOME_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
};

TEST_P(GTcgShotTest, TenCardsAndTheAlbum) {
  coins->count = 600;
  set_pulls(10);
  seconds(0.3);
  save("g_tcg");
  tap(page->_buy_button);
  seconds(0.3);
  save("g_tcg_buy");
  page->_buy_panel->hide();
  frames(2);
  tap(page->_draw_l_button);
  for (int i = 0; i < 10; ++i) {
    frames(3);
    tap_mask();
  }
  seconds(0.5);
  ASSERT_EQ(page->_draw_grid->get_child_count(), 10);
  save("g_tcg_draw");
  tap_mask();
  frames(2);

  tap(page->_collection_button);
  tap(page->_collection_view->_sort_by_count_button);
  tap(page->_collection_view->_sort_by_count_button);
  seconds(0.5);
  // The album fits the screen.
  const engine::Rect2 album = page->_collection_panel->get_panel()->get_screen_rect();
  EXPECT_GE(album.position.x, 0);
  EXPECT_GE(album.position.y, 0);
  EXPECT_LE(album.position.x + album.size.x, 720);
  EXPECT_LE(album.position.y + album.size.y, 1280);
  save("g_tcg_album");
}

INSTANTIATE_TEST_SUITE_P(Locales, GTcgShotTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app::tcg_test
