// Pictures of the Sudoku page in each shipped locale (G_SUDOKU_SCREENSHOT_DIR names their folder,
// the working folder by default; docs/ for the README's): a game in progress with a cell focused,
// its lines shaded, the same digit marked, a clash and notes; and the loading cover with the
// generator's progress bar above it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "client/pages/home/g_sudoku/g_sudoku_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/os/worker_pool.h"
#include "engine/render/render_device.h"
#include "game/g_sudoku/sudoku_serializer.h"
#include "global/gui/loading_overlay.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;

class GSudokuScreenshotTest : public testsupport::AppTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  testsupport::HeadlessAppOptions app_options() const override {
    return {.draw = true, .locale = GetParam()};
  }
  void SetUp() override {
    AppTest::SetUp();
    frames(2);
    // The settings service applies the stored language when it loads.
    engine::TranslationServer::get().set_locale(GetParam());
    frames(1);
  }
  void save(const std::string& name) {
    engine::Image image = driver->device()->screenshot();
    const char* out = std::getenv("G_SUDOKU_SCREENSHOT_DIR");
    const std::string suffix = std::string(GetParam()) == "en" ? "" : std::string("_") + GetParam();
    const std::string path = std::string(out ? out : ".") + "/" + name + suffix + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
  GSudokuPage* page() { return dynamic_cast<GSudokuPage*>(current()); }
  void open() {
    ASSERT_NE(Page::open_first_page(tree(), "/home/g_sudoku"), nullptr);
    seconds(1.0);
    page()->_info_overlay->hide();
    seconds(0.5);
  }
};

TEST_P(GSudokuScreenshotTest, AGameInProgress) {
  // The fixture game: hard, a wrong 8 at (2,0), notes at (2,4) and (2,6).
  std::filesystem::create_directories(dir.file("saves"));
  std::filesystem::copy_file(std::string(APP_SOURCE_DIR) + "/tests/fixtures/g_sudoku/mid_game.sav",
                             dir.file("saves/g_sudoku.sav"));
  open();
  tap(page()->_sudoku_config_overlay->_load_button);
  for (int i = 0; i < 120 && page()->_game->state() != State::STARTED; ++i) frames(1);
  ASSERT_EQ(page()->_game->state(), State::STARTED);
  seconds(0.5);
  SudokuBoard* board = page()->_board;
  // A clashing 7 beside the given 7 of row 2, then the focus on an entered 5.
  board->focus(board->get_cell(2, 1));
  page()->press_digit(7);
  board->focus(board->get_cell(1, 4));
  page()->press_digit(8);
  tap(board->get_cell(0, 4));
  seconds(1.0);
  EXPECT_TRUE(board->get_cell(2, 1)->is_error_visible());
  EXPECT_TRUE(board->get_cell(0, 4)->is_focus_visible());
  save("g_sudoku");
}

TEST_P(GSudokuScreenshotTest, TheLoadingCoverWithItsBar) {
  open();
  // The worker held back, so the cover stays up while the picture is taken.
  std::atomic<bool> release{false};
  engine::WorkerPool::shared().run(
      [&release](const engine::CancelToken&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      [] {});
  page()->_sudoku_config_overlay->_difficulty_slider->set_difficulty(Difficulty::HARD);
  tap(page()->_sudoku_config_overlay->_start_button);
  seconds(1.2);
  ASSERT_EQ(page()->_game->state(), State::STARTING);
  ASSERT_TRUE(LoadingOverlay::instance()->is_visible());
  // The bar as the generator's reports would set it, two fifths of the way.
  page()->_game->load_progressed.emit(0.4);
  frames(2);
  save("g_sudoku_loading");
  release = true;
  for (int i = 0; i < 600 && page()->_game->state() != State::STARTED; ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(page()->_game->state(), State::STARTED);
}

INSTANTIATE_TEST_SUITE_P(Locales, GSudokuScreenshotTest, ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
