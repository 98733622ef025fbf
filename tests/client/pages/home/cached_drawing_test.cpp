// The pictures the drawing keeps (the background layer, composited game icons, style boxes as
// nine-patches) must not change what the screen shows: home, 2048 and a stand-in page are
// drawn with the caches on and off, in the default palette and a light one, and compared.
// The pictures go to $CACHE_SCREENSHOT_DIR when set, else to the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/home/home_page.h"
#include "client/pages/home/home_page_guide.h"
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

struct Case {
  const char* page;
  const char* palette;  // "" for the default one
  const char* name;
};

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
  // Draws the case's page with the caches on and off and compares the two; `inside` is the
  // share of pixels away from edges that may differ.
  void same_with_and_without_caches(const Case& c, double inside = 0.0002);
  // Frames of 2048 while tiles slide, each compared with the frame drawn whole.
  void partial_frames_are_full_frames();
  void guide_frames_are_frames_with_every_item();
};

// The same on the offscreen GL renderer, where it starts (else skipped): a driver that fills
// on the CPU draws style boxes from their pictures there too, and partial frames are drawn into
// a kept picture of the frame and copied out.
class CachedGlDrawingTest : public CachedDrawingTest {
 protected:
  testsupport::HeadlessAppOptions app_options() const override {
    return {.draw = true, .offscreen = true};
  }
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps allocations to the end, which the leak check reports.
    GTEST_SKIP() << "no accelerated renderer under the address sanitizer";
#endif
    CachedDrawingTest::SetUp();
    if (HasFatalFailure()) return;
    if (driver->device()->backend() != engine::RenderBackend::kOffscreen)
      GTEST_SKIP() << "no accelerated renderer";
  }
};

class CachedPageTest : public CachedDrawingTest, public ::testing::WithParamInterface<Case> {};
class CachedGlPageTest : public CachedGlDrawingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CachedPageTest, LooksTheSameWithAndWithoutTheCaches) {
  same_with_and_without_caches(GetParam());
}
TEST_P(CachedGlPageTest, LooksTheSameWithAndWithoutTheCaches) {
  // A box's picture samples its edges as the software renderer does, GL's triangles otherwise:
  // where a box ends on a whole pixel beside another box or the screen's edge (the tab bar's
  // buttons), the picture's edge pixel is part covered, a faint seam the software frame shows
  // too. Those rows, about a thousand pixels, count as away from edges.
  same_with_and_without_caches(GetParam(), 0.002);
}

void CachedDrawingTest::same_with_and_without_caches(const Case& c, double inside) {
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
  EXPECT_LT(d.inside, inside) << "beside edges " << d.edges << ", mean " << d.mean;
  EXPECT_LT(d.edges, 0.02) << "away from edges " << d.inside << ", mean " << d.mean;
  EXPECT_LT(d.mean, 2.0);
  std::printf("%s: mean %.3f, beside edges %.4f%%, elsewhere %.4f%%\n", c.name, d.mean,
              d.edges * 100, d.inside * 100);
}

// While tiles slide, the drawer copies a picture of what stood still (the page, the board)
// and draws only the rest: every such frame is, to the bit, the frame drawn item by item.
TEST_F(CachedDrawingTest, FramesOverAPictureOfWhatStoodStillAreTheFullFrames) {
  partial_frames_are_full_frames();
}
TEST_F(CachedGlDrawingTest, FramesOverAPictureOfWhatStoodStillAreTheFullFrames) {
  partial_frames_are_full_frames();
}

void CachedDrawingTest::partial_frames_are_full_frames() {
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

// The curtain slides over home, then off the page it brought: the page under it stands still,
// so the drawer soon copies a picture of it and draws only the curtain, even though every item
// of the new page was new a moment before. Such a frame is, to the bit, the frame drawn item by
// item.
TEST_F(CachedDrawingTest, CurtainFramesAreDrawnOverAPictureOfThePageUnderThem) {
  Page::open_first_page(tree(), "/home");
  ASSERT_TRUE(settle());
  seconds(1.0);
  current()->navigate_absolute("/home/g_2048");
  int home_frames = 0, home_over_picture = 0, page_frames = 0;
  bool page_over_picture = false;
  for (int f = 0; f < 600 && Page::is_transitioning(&tree()) && !page_over_picture; ++f) {
    const uint64_t drawn = driver->drawer().get_frames_drawn();
    frames(1);
    if (driver->drawer().get_frames_drawn() == drawn) continue;
    const auto& stats = driver->drawer().get_stats();
    // The curtain and a few items drawn; the page's own items come from the picture.
    const bool over_picture = stats.items_drawn * 4 < stats.items;
    if (current_path() == "/home") {
      ++home_frames;
      home_over_picture += over_picture;
    } else {
      ++page_frames;
      page_over_picture = over_picture;
    }
  }
  EXPECT_GT(home_frames, 10);
  EXPECT_GE(home_over_picture, home_frames * 3 / 4) << home_frames << " frames drawn";
  ASSERT_TRUE(page_over_picture) << "after " << page_frames << " frames of the new page";
  // The page's own start (first tiles popping in, its toggle fading in) changes it at first.
  EXPECT_LE(page_frames, 20);
  EXPECT_TRUE(Page::is_transitioning(&tree()));  // the curtain still moves off
  const engine::Image cached = driver->device()->screenshot();
  driver->drawer().invalidate_all();
  const engine::Image full = driver->drawer().capture();
  EXPECT_TRUE(cached.data() == full.data());
}

// The curtain's background hides what lies under it, which is then not drawn (a page built
// under it waits until it shows): frames of a change of page, both ways, are to the bit the
// frames drawn with every item.
TEST_F(CachedDrawingTest, CurtainFramesSkippingWhatItHidesAreTheFramesWithEveryItem) {
  Page::open_first_page(tree(), "/home");
  ASSERT_TRUE(settle());
  seconds(1.0);
  engine::CanvasDrawer& drawer = driver->drawer();
  int compared = 0;
  for (const char* to : {"/home/g_2048", "/home"}) {
    current()->navigate_absolute(to);
    for (int f = 0; f < 600 && (f == 0 || Page::is_transitioning(&tree())); ++f) {
      const uint64_t drawn = drawer.get_frames_drawn();
      const std::string before = current_path();
      frames(1);
      if (drawer.get_frames_drawn() == drawn) continue;
      // The new page's first frame: the curtain covers it all, and only the curtain is drawn.
      if (current_path() != before) {
        EXPECT_LE(drawer.get_stats().items_drawn, 5) << drawer.get_stats().items << " items";
      }
      // Every third frame, so the pictures the drawer keeps come back between two.
      if (f % 3 != 0) continue;
      const engine::Image shown = driver->device()->screenshot();
      drawer.set_occlusion_enabled(false);
      drawer.invalidate_all();
      const engine::Image every = drawer.capture();
      drawer.set_occlusion_enabled(true);
      ASSERT_TRUE(shown.data() == every.data()) << "to " << to << ", frame " << f;
      ++compared;
    }
    EXPECT_EQ(current_path(), to);
  }
  EXPECT_GT(compared, 20);
}

// The first-run guide's panel hides the grid under it, which is then not drawn: through the
// guide's pages (each changes the tab or the shop's section under it) and its fades, every
// frame is to the bit the frame drawn with every item.
TEST_F(CachedDrawingTest, FramesUnderTheGuideAreTheFramesWithEveryItem) {
  guide_frames_are_frames_with_every_item();
}
TEST_F(CachedGlDrawingTest, FramesUnderTheGuideAreTheFramesWithEveryItem) {
  guide_frames_are_frames_with_every_item();
}

void CachedDrawingTest::guide_frames_are_frames_with_every_item() {
  Page::open_first_page(tree(), "/home");
  ASSERT_TRUE(settle());
  seconds(1.0);
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_TRUE(home && home->_guide && home->_guide->_page->is_visible());
  engine::CanvasDrawer& drawer = driver->drawer();
  const auto with_every_item = [&] {
    drawer.set_occlusion_enabled(false);
    drawer.invalidate_all();
    engine::Image every = drawer.capture();
    const int items = drawer.get_stats().items_drawn;
    drawer.set_occlusion_enabled(true);
    return std::pair{std::move(every), items};
  };
  // Drawn whole, the grid's items under the panel are left out.
  drawer.invalidate_all();
  const engine::Image shown = drawer.capture();
  const int drawn = drawer.get_stats().items_drawn;
  const auto [every, items] = with_every_item();
  EXPECT_TRUE(shown.data() == every.data());
  EXPECT_LT(drawn + 5, items) << "items drawn of " << items;
  int compared = 0;
  for (int page = 0; page < 4; ++page) {
    tap(home->_guide->_page->next_button);
    for (int f = 0; f < 90; ++f) {
      const uint64_t before = drawer.get_frames_drawn();
      frames(1);
      if (drawer.get_frames_drawn() == before || f % 2 != 0) continue;
      // A tab that slides in is copied as one picture on GL, which may round otherwise.
      if (drawer.get_stats().moving_pictures > 0) continue;
      const engine::Image frame = driver->device()->screenshot();
      ASSERT_TRUE(frame.data() == with_every_item().first.data())
          << "guide page " << page + 2 << ", frame " << f;
      ++compared;
      frames(1);  // the drawer finds its pictures again
    }
  }
  EXPECT_GT(compared, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CachedPageTest,
    ::testing::Values(Case{"/home", "", "home"}, Case{"/home/g_2048", "", "g_2048"},
                      Case{"/home/g_sudoku", "", "stand_in"},
                      Case{"/home", ":PALETTE_PAPER", "home_paper"},
                      Case{"/home/g_2048", ":PALETTE_PAPER", "g_2048_paper"},
                      Case{"/home/g_sudoku", ":PALETTE_PAPER", "stand_in_paper"}),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Pages, CachedGlPageTest,
                         ::testing::Values(Case{"/home", "", "home_gl"},
                                           Case{"/home/g_2048", "", "g_2048_gl"},
                                           Case{"/home", ":PALETTE_PAPER", "home_paper_gl"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app::home_test
