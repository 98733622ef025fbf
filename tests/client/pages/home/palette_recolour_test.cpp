// A colour edit recolours only what it must, yet the screen after a run of edits (as a slider
// drag sends them) is the one a fresh start on the edited palette draws, with the drawing
// caches on and off.
#include <gtest/gtest.h>

#include <memory>

#include "client/pages/home/home_page.h"
#include "engine/io/file_writer.h"
#include "engine/render/draw_cache.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette_manager.h"
#include "support/headless_app.h"
#include "support/image_compare.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Color;

class PaletteRecolourTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::set_draw_cache_enabled(true); }

  // The app on its palette tab, settled; null when it does not get there.
  HomePage* start() {
    app = std::make_unique<testsupport::HeadlessApp>(testsupport::HeadlessAppOptions{.draw = true});
    if (!app->ok()) return nullptr;
    AppSettingsManager::instance()
        ->get_setting("preferences", "home_page_guide_acknowledged")
        ->set_value(true);
    Page::open_first_page(app->tree(), "/home");
    if (!app->settle_on("/home")) return nullptr;
    auto* home = dynamic_cast<HomePage*>(app->current());
    if (!home) return nullptr;
    app->seconds(1.0);
    home->_tab_container->set_current_tab(home->_palette_tab->get_index());
    app->seconds(1.0);
    return home;
  }
  engine::Image shot() {
    app->frames(1);
    return app->driver->device()->screenshot();
  }

  testsupport::TempUserDir dir;
  std::unique_ptr<testsupport::HeadlessApp> app;
};

TEST_F(PaletteRecolourTest, EditedColoursShowAsAFreshStartOnThatPaletteShowsThem) {
  HomePage* home = start();
  ASSERT_NE(home, nullptr);
  PaletteManager* pm = PaletteManager::instance();
  // Every colour moved, each through a few values a frame apart, the last one kept.
  const Color edited[Palette::COLOR_COUNT] = {
      Color::from_rgba8(200, 40, 60),   Color::from_rgba8(230, 200, 30),
      Color::from_rgba8(30, 160, 90),   Color::from_rgba8(40, 60, 150),
      Color::from_rgba8(250, 240, 200), Color::from_rgba8(20, 20, 30),
      Color::from_rgba8(90, 30, 70)};
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) {
    const Color from = pm->get_current_palette()->get_color(i);
    for (int step = 1; step <= 3; ++step) {
      pm->set_color(i, from.lerp(edited[i], float(step) / 3));
      app->frames(1);
    }
  }
  app->seconds(1.0);
  const engine::Image edited_shot = shot();
  engine::set_draw_cache_enabled(false);
  const engine::Image uncached = shot();
  engine::set_draw_cache_enabled(true);
  testsupport::Difference d = testsupport::compare(uncached, edited_shot);
  EXPECT_EQ(d.inside, 0.0) << "the caches change no pixel";
  EXPECT_LT(d.edges, 0.0002);
  for (int i = 0; i < Palette::COLOR_COUNT; ++i)
    EXPECT_EQ(pm->get_current_palette()->get_color(i).to_html(), edited[i].to_html()) << i;

  app.reset();  // the app ends: the last edit is in the file
  engine::flush_file_writes();
  ASSERT_NE(start(), nullptr);
  EXPECT_EQ(
      PaletteManager::instance()->get_current_palette()->get_color(Palette::COLOR_3).to_html(),
      edited[Palette::COLOR_3].to_html());
  const engine::Image fresh = shot();
  d = testsupport::compare(fresh, edited_shot);
  // The software renderer draws the same picture twice: a wrong text colour shows at glyph edges.
  EXPECT_LT(d.inside, 0.0002) << "mean " << d.mean;
  EXPECT_LT(d.edges, 0.0002) << "mean " << d.mean;
  EXPECT_LT(d.mean, 0.05);
  if (HasFailure()) {
    edited_shot.save_png("/tmp/palette_recolour_edited.png");
    fresh.save_png("/tmp/palette_recolour_fresh.png");
  }
}

}  // namespace
}  // namespace app
