// Headless pictures of the pages, the curtain mid-slide, a toast, a confirm panel and the
// loading cover, in the default palette. They go to $PAGES_SCREENSHOT_DIR when set, else to the
// build folder (pages_*.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/io/app_config.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "global/gui/loading_overlay.h"
#include "global/gui/overlay.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "page_fixture.h"

namespace app::page_test {
namespace {

class PageScreenshotTest : public PageTest {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    engine::AppConfig::set_data({});
    PageTest::SetUp();
    // The palette service first, as at start, so everything after it is painted.
    auto palettes = std::make_unique<PaletteManager>();
    root()->add_child(std::move(palettes));
    root()->move_child(PaletteManager::instance(), 0);
  }
  engine::Image shot(const std::string& name) {
    frames(1);
    engine::Image image = driver->device()->screenshot();
    const char* dir = std::getenv("PAGES_SCREENSHOT_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/pages_" + name + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
    return image;
  }
};

bool near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

TEST_F(PageScreenshotTest, PagesCurtainToastPanelAndCover) {
  const Palette palette;
  Page::open_first_page(tree(), "/login");
  frames(2);
  shot("login");
  ASSERT_TRUE(settle());
  current()->navigate_absolute("/home/g_2048");
  ASSERT_TRUE(settle());
  frames(5);
  shot("child");

  current()->navigate_absolute("/alpha/delta");
  seconds(0.12);
  // Mid-slide: the curtain's band of accents lies across the screen, above it the curtain's
  // background, below it the page still showing.
  engine::Image mid = shot("curtain");
  SceneTransitionOverlay* curtain = find_curtain(tree());
  ASSERT_NE(curtain, nullptr);
  const int band_y = int(1280 + curtain->get_offset().y) - 5;
  ASSERT_GT(band_y, 100);
  ASSERT_LT(band_y, 1200);
  EXPECT_TRUE(near(mid.get_pixel(90, band_y), palette.color_1));
  EXPECT_TRUE(near(mid.get_pixel(630, band_y), palette.color_4));
  EXPECT_TRUE(near(mid.get_pixel(360, band_y - 40), palette.background_color));

  ASSERT_TRUE(settle());
  frames(5);

  toasts->make_toast(":BACK_QUIT_PROMPT");
  frames(20);
  shot("toast");

  auto* panel = root()->add_new_child<ConfirmOverlay>();
  panel->set_title(":BACK_QUIT_PROMPT");
  frames(3);
  shot("confirm");
  panel->queue_free();

  auto* cover = root()->add_new_child<LoadingOverlay>();
  cover->show();
  frames(10);
  engine::Image covered = shot("loading");
  EXPECT_TRUE(
      near(covered.get_pixel(20, 20), Palette::modulate_towards(palette.background_color, 0.25f)));
}

TEST_F(PageScreenshotTest, ChineseTextsFitTheirPlaces) {
  engine::TranslationServer::get().set_locale("zh_CN");
  Page::open_first_page(tree(), "/home/g_2048");
  frames(5);
  shot("child_zh_CN");
  auto* panel = root()->add_new_child<ConfirmOverlay>();
  panel->set_title(":BACK_QUIT_PROMPT");
  toasts->make_toast(":BACK_QUIT_PROMPT");
  frames(20);
  shot("confirm_zh_CN");
  // The title and the buttons' texts fit inside the panel.
  const engine::Rect2 box = panel->_panel->get_screen_rect();
  for (engine::Control* c : {static_cast<engine::Control*>(panel->_title_label),
                             static_cast<engine::Control*>(panel->_confirm_button),
                             static_cast<engine::Control*>(panel->_cancel_button)}) {
    const engine::Rect2 r = c->get_screen_rect();
    EXPECT_TRUE(box.has_point(r.position) && box.has_point(r.end())) << c->get_name();
    EXPECT_GE(c->get_size().x + 0.5f, c->get_combined_minimum_size().x) << c->get_name();
  }
  engine::TranslationServer::get().set_locale("en");
}

}  // namespace
}  // namespace app::page_test
