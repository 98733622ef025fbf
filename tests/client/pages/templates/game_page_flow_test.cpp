// A whole visit of the test game's page driven by taps, as a player would: start, pause,
// resume, the end with its payment written to acquirables.cfg, and a restart. Screenshots of
// the pause and end-game panels go to the build folder for a look.
#include <filesystem>

#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/render/render_device.h"
#include "game_page_fixture.h"

namespace app::game_page_test {
namespace {

class GamePageFlowTest : public GamePageTest {
 protected:
  bool draw_frames() const override { return true; }
  void shot(const char* name) {
    frames(1);
    engine::Image image = driver->device()->screenshot();
    ASSERT_FALSE(image.is_empty());
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(image.save_png(std::string("screenshots/") + name + ".png"));
  }
};

TEST_F(GamePageFlowTest, StartPauseResumeEndPaidAndRestart) {
  coins->capacity = 1000;
  open({});
  start();
  ASSERT_EQ(page->game->state(), State::STARTED);

  tap(page->_pause_toggle);
  ASSERT_EQ(page->game->state(), State::PAUSED);
  shot("game_page_pause");
  tap(page->_pause_overlay->_confirm_button);
  ASSERT_EQ(page->game->state(), State::STARTED);

  page->the_game->finish(12.7, 1.9);
  seconds(0.7);
  ASSERT_EQ(page->game->state(), State::STOPPED);
  shot("game_page_end_game");

  // The debug build writes the wallet plainly.
  engine::ConfigFile file;
  ASSERT_EQ(file.load(dir.file("acquirables.cfg")), engine::Error::kOk);
  EXPECT_EQ(file.get_value("coin", "count").as_int(), 12);

  tap(page->_endgame_overlay->_restart_button);
  seconds(0.7);
  EXPECT_EQ(page->game->state(), State::CONFIGURING);
  EXPECT_TRUE(page->_config_overlay->is_shown());
  EXPECT_FALSE(page->_endgame_overlay->is_visible());
  start();
  EXPECT_EQ(page->game->state(), State::STARTED);
  EXPECT_EQ(page->the_game->starts, 2);
}

}  // namespace
}  // namespace app::game_page_test
