// The Tetris page drawn headless in every locale: mid-game with gestures, mid-game with the six
// buttons, the configuration panel and the end panel. TETRIS_SCREENSHOT_DIR names the folder of
// the pictures (docs/ for the README's shots); without it they go to the working folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "client/pages/home/g_tetris/g_tetris_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "global/services/app_settings_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;

// A stack of six rows with holes, 230 points.
constexpr const char* kSave =
    "230\n"
    "1,1,2,2,3,-1,4,4,5,6\n"
    "0,0,2,5,3,3,4,-1,6,6\n"
    "0,0,-1,5,5,3,4,6,6,1\n"
    "-1,3,3,3,5,-1,2,2,1,1\n"
    "-1,-1,3,-1,-1,-1,-1,2,2,1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n"
    "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1,-1,-1,-1,-1,-1\n0\n";

// Runs one scripted game per locale and saves four pictures along the way. SetUp puts a saved game
// on disk and opens the page; the test body then drives the page's own controls, letting frames
// pass before each picture so that it shows a settled screen.
class GTetrisScreenshotTest : public testsupport::AppTest,
                              public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    std::filesystem::create_directories(dir.file("saves"));
    // Written before the base SetUp, so the save is on disk by the time the app starts. The folder
    // has to exist first, as a stream does not create it, and the temporary stream closes the file
    // at the end of this statement.
    std::ofstream(dir.file("saves/g_tetris.sav")) << kSave;
    AppTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the lines below would run on a half-built app.
    if (HasFatalFailure()) return;
    engine::TranslationServer::get().set_locale(GetParam());
    page = dynamic_cast<GTetrisPage*>(Page::open_first_page(tree(), "/home/g_tetris"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.8);
  }
  void TearDown() override {
    AppTest::TearDown();
    // The translation server is shared by the whole process, so a locale left set here would carry
    // over into the next test.
    engine::TranslationServer::get().set_locale("en");
  }
  void save(const std::string& name) {
    const std::string locale = GetParam();
    const char* out = std::getenv("TETRIS_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
  bool wait_for(State s) {
    // The limit of 3000 frames turns a state that never comes into a false result instead of a
    // hang.
    for (int i = 0; i < 3000 && page->_game->state() != s; ++i) frames(1);
    return page->_game->state() == s;
  }

  GTetrisPage* page = nullptr;
};

TEST_P(GTetrisScreenshotTest, ConfigurationPlayButtonsAndEnd) {
  page->_tetris_config_overlay->_endless_toggle->set_pressed(true);
  seconds(0.3);
  save("g_tetris_config");
  page->_tetris_config_overlay->_load_button->press();
  ASSERT_TRUE(wait_for(State::STARTED));
  // The piece a few rows into the well, moved and turned.
  seconds(4.2);
  page->_game->move_piece(engine::Direction::RIGHT);
  page->_game->rotate_piece(engine::Direction::RIGHT);
  seconds(0.2);
  save("g_tetris");

  AppSettingsManager::instance()->get_setting("g_tetris", "button_mode")->set_value(true);
  seconds(0.3);
  EXPECT_TRUE(page->_button_controls->is_visible());
  save("g_tetris_buttons");
  // Switched back before the game ends, so the end picture is taken with button mode off.
  AppSettingsManager::instance()->get_setting("g_tetris", "button_mode")->set_value(false);

  // Stops as soon as the state leaves STARTED, so no piece is dropped into a finished game; 40 is
  // only the upper bound.
  for (int i = 0; i < 40 && page->_game->state() == State::STARTED; ++i) {
    page->_game->drop_piece();
    frames(2);
  }
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  save("g_tetris_end");
}

// The locale becomes the test name's suffix, so a new value may hold only letters, digits and
// underscores: "zh_CN" works, "zh-CN" does not.
INSTANTIATE_TEST_SUITE_P(Locales, GTetrisScreenshotTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app
