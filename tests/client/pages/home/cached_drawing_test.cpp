// The pictures the drawing keeps (the background layer, composited game icons, style boxes as
// nine-patches) must not change what the screen shows: home, 2048 and a stand-in page are
// drawn with the caches on and off, in the default palette and a light one, and compared.
// The pictures go to $CACHE_SCREENSHOT_DIR when set, else to the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/placeholder_page.h"
#include "client/pages/templates/game_page.h"
#include "engine/render/draw_cache.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_drawer.h"
#include "global/services/palettes/palette_manager.h"
#include "home_fixture.h"
#include "support/image_compare.h"

namespace app::home_test {
namespace {

using testsupport::compare;
using testsupport::Difference;

class CachedDrawingTest : public HomeTest {
 protected:
  bool draw_frames() const override { return true; }
  void TearDown() override {
    engine::set_draw_cache_enabled(true);
    HomeTest::TearDown();
  }
  engine::Image capture(bool cached, const std::string& name) {
    engine::set_draw_cache_enabled(cached);
    driver->drawer().invalidate_all();
    engine::Image shot = driver->drawer().capture();
    const char* dir = std::getenv("CACHE_SCREENSHOT_DIR");
    const std::string path =
        std::string(dir ? dir : ".") + "/cached_" + name + (cached ? "_on" : "_off") + ".png";
    EXPECT_TRUE(shot.save_png(path)) << path;
    return shot;
  }
};

struct Case {
  const char* page;
  const char* palette;  // "" for the default one
  const char* name;
};

class CachedPageTest : public CachedDrawingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CachedPageTest, LooksTheSameWithAndWithoutTheCaches) {
  const Case& c = GetParam();
  // Sudoku has no page yet: a stand-in takes its place.
  const char* standin = "client/pages/home/g_sudoku/g_sudoku_page";
  SceneRegistry::register_scene(
      standin, [standin] { return std::unique_ptr<engine::Node>(new PlaceholderPage(standin)); });
  PaletteManager* pm = PaletteManager::instance();
  ASSERT_NE(pm, nullptr);
  if (*c.palette) {
    engine::Ref<Palette> palette = pm->find_palette(c.palette);
    ASSERT_NE(palette, nullptr);
    pm->apply_palette(palette);
  }
  Page::open_first_page(tree(), c.page);
  ASSERT_TRUE(settle());
  seconds(1.0);
  // A game's first visit shows its rules over the board: close them to see the board.
  if (auto* game = dynamic_cast<GamePage*>(current()); game && game->_info_overlay)
    tap(game->_info_overlay->_start_button);
  seconds(1.5);  // builds, tweens and first spawns end
  const engine::Image on = capture(true, c.name);
  const engine::Image off = capture(false, c.name);
  ASSERT_EQ(on.get_size(), off.get_size());
  const Difference d = compare(off, on);
  // Icons are rasterised at the size they show instead of scaled down from a larger picture,
  // and the edges of style boxes are rasterised as arcs instead of chords: pixels beside an
  // edge may take another share of coverage. Nothing else may change.
  EXPECT_LT(d.inside, 0.0002) << "beside edges " << d.edges << ", mean " << d.mean;
  EXPECT_LT(d.edges, 0.02) << "away from edges " << d.inside << ", mean " << d.mean;
  EXPECT_LT(d.mean, 2.0);
  std::printf("%s: mean %.3f, beside edges %.4f%%, elsewhere %.4f%%\n", c.name, d.mean,
              d.edges * 100, d.inside * 100);
}

// While tiles slide, the drawer copies a picture of what stood still (the page, the board)
// and draws only the rest: every such frame is, to the bit, the frame drawn item by item.
TEST_F(CachedDrawingTest, FramesOverAPictureOfWhatStoodStillAreTheFullFrames) {
  Page::open_first_page(tree(), "/home/g_2048");
  ASSERT_TRUE(settle());
  seconds(1.0);
  auto* page = dynamic_cast<G2048Page*>(current());
  ASSERT_NE(page, nullptr);
  if (page->_info_overlay) tap(page->_info_overlay->_start_button);
  seconds(1.0);
  static constexpr engine::Direction kDirs[4] = {engine::Direction::LEFT, engine::Direction::UP,
                                                 engine::Direction::RIGHT, engine::Direction::DOWN};
  int over_picture = 0;
  for (int f = 0; f < 48; ++f) {
    if (f % 8 == 0) page->play(kDirs[(f / 8) % 4]);
    const uint64_t drawn = driver->drawer().get_frames_drawn();
    frames(1);
    if (driver->drawer().get_frames_drawn() == drawn) continue;
    const auto& stats = driver->drawer().get_stats();
    if (stats.items_drawn < stats.items) ++over_picture;
    const engine::Image cached = driver->device()->screenshot();
    driver->drawer().invalidate_all();  // no picture of the page: every item is drawn
    const engine::Image full = driver->drawer().capture();
    ASSERT_TRUE(cached.data() == full.data()) << "frame " << f;
    frames(1);  // the drawer finds its pictures again
  }
  EXPECT_GT(over_picture, 5) << "frames drawn over a picture";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CachedPageTest,
    ::testing::Values(Case{"/home", "", "home"}, Case{"/home/g_2048", "", "g_2048"},
                      Case{"/home/g_sudoku", "", "stand_in"},
                      Case{"/home", ":PALETTE_PAPER", "home_paper"},
                      Case{"/home/g_2048", ":PALETTE_PAPER", "g_2048_paper"},
                      Case{"/home/g_sudoku", ":PALETTE_PAPER", "stand_in_paper"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::home_test
