// Pictures of the Spider page in the three locales: the configuration panel with a saved game on
// offer, the loaded hard table mid-game with two completed piles and a hint, and the end panel.
// SPIDER_SCREENSHOT_DIR names their folder, else the build folder's screenshots/.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "spider_fixture.h"
#include "support/save_game_fixture.h"

namespace app::spider_test {
namespace {

class SpiderShotTest : public SpiderTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    SpiderTest::SetUp();
    engine::TranslationServer::get().set_locale(GetParam());
  }
  void TearDown() override {
    engine::TranslationServer::get().set_locale("en");
    SpiderTest::TearDown();
  }
  void shot(const std::string& name) {
    frames(2);
    engine::Image image = driver->device()->screenshot();
    ASSERT_FALSE(image.is_empty());
    const char* out = std::getenv("SPIDER_SCREENSHOT_DIR");
    const std::string dir_name = out ? out : "screenshots";
    std::filesystem::create_directories(dir_name);
    const std::string path = dir_name + "/" + name + "_" + GetParam() + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
};

TEST_P(SpiderShotTest, ConfigurationTableAndEnd) {
  std::filesystem::create_directories(dir.file("saves"));
  engine::flush_file_writes();
  std::ofstream(dir.file("saves/g_spider_solitaire.sav"))
      << testsupport::fixture_file("g_spider_solitaire/mid_game.sav");
  ASSERT_TRUE(open());
  seconds(1.0);
  shot("g_spider_solitaire_config");
  tap(page->_solitaire_config->_load_button);
  seconds(1.5);
  ASSERT_EQ(page->game->state(), State::STARTED);
  page->_game->show_hint();
  seconds(1.2);
  shot("g_spider_solitaire_table");
  board()->completed.emit(board()->get_score());
  seconds(1.5);
  shot("g_spider_solitaire_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, SpiderShotTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app::spider_test
