// Random input on the app's pages, and every frame that redrew only the areas that changed is,
// to the bit, the frame drawn whole: an item that changes without asking for a redraw, or draws
// elsewhere than where it stands, shows up here as a stale area.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "client/pages/page_scenario_steps.h"
#include "client/pages/templates/game_page.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/testing/scenario_runner.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

// Opens one page per parameter, starts its game if there is an info panel, and lets a monkey send
// input while the test pumps the frames. After each frame drawn in areas it takes the picture,
// invalidates everything, draws the same scene whole and compares the bytes. No frame runs between
// the two pictures, so the scene cannot move on and any difference comes from the redraw.
class PartialRedrawPagesTest : public HomeTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  bool first_run_guide() const override { return false; }
};

TEST_P(PartialRedrawPagesTest, FramesRedrawnInAreasAreTheWholeFrames) {
  register_page_scenario_steps();  // the page's exits, which the monkey keeps off
  ASSERT_NE(Page::open_first_page(tree(), GetParam()), nullptr);
  ASSERT_TRUE(settle());
  seconds(1.0);
  // The home page is not a game page, so the cast gives null and the tap is skipped.
  if (auto* game = dynamic_cast<GamePage*>(current()); game && game->_info_overlay)
    tap(game->_info_overlay->_start_button);
  seconds(0.5);
  engine::Task<engine::testing::SceneMonkeyResult> run =
      engine::testing::run_scene_monkey(tree(), driver->injector(), 7, 80);
  engine::CanvasDrawer& drawer = driver->drawer();
  int partial = 0;
  // The limit of 3600 frames ends a monkey that never finishes, and the check after the loop then
  // fails.
  for (int f = 0; f < 60 * 60 && !run.done(); ++f) {
    const uint64_t drawn = drawer.get_frames_drawn();
    frames(1);
    // Frames that drew nothing, or that were not drawn in areas, have nothing to compare.
    if (drawer.get_frames_drawn() == drawn || drawer.get_stats().areas == 0) continue;
    ++partial;
    // This picture must be taken before the whole redraw replaces it.
    const engine::Image areas = driver->device()->screenshot();
    drawer.invalidate_all();
    const engine::Image whole = drawer.capture();
    if (areas.data() != whole.data()) {
      const std::string base = std::string("partial_redraw_") + (GetParam() + 6);
      areas.save_png(base + "_areas.png");
      whole.save_png(base + "_whole.png");
      // FAIL leaves the test, so the saved pair shows the first frame that differs.
      FAIL() << "frame " << f << " of " << GetParam() << " differs from its whole redraw (see "
             << base << "_*.png)";
    }
  }
  EXPECT_TRUE(run.done());
  std::printf("%s: %d frames redrawn in areas\n", GetParam(), partial);
}

INSTANTIATE_TEST_SUITE_P(Pages, PartialRedrawPagesTest,
                         ::testing::Values("/home", "/home/g_2048", "/home/g_tetris",
                                           "/home/g_zuma", "/home/g_klondike_solitaire",
                                           "/home/g_spider_solitaire", "/home/g_memory_card",
                                           "/home/g_liquid_sort", "/home/g_bounce", "/home/g_dino",
                                           "/home/g_pong", "/home/g_ludo", "/home/g_zivazid",
                                           "/home/g_tcg", "/home/g_sudoku", "/home/g_gomoku",
                                           "/home/g_snake", "/home/g_color_switch",
                                           "/home/g_minesweeper", "/home/g_klotski"),
                         [](const auto& info) {
                           // Skips the leading slash and turns the others into underscores, as
                           // test names allow no slash: /home/g_pong becomes home_g_pong.
                           std::string name = info.param + 1;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace app::home_test
