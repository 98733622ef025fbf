// Pictures of the Klotski page in each shipped locale (G_KLOTSKI_SCREENSHOT_DIR names their
// folder, the working folder by default; docs/ for the README's): a 4 x 4 numbers game, a 3 x 3
// picture game with its preview, the start panel with its picture choices and the end panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/pages/home/g_klotski/g_klotski_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/skins/skin_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using State = Game::State;

class GKlotskiScreenshotTest : public testsupport::AppTest,
                               public ::testing::WithParamInterface<const char*> {
 protected:
  testsupport::HeadlessAppOptions app_options() const override {
    return {.draw = true, .locale = GetParam()};
  }
  void SetUp() override {
    AppTest::SetUp();
    frames(2);
    engine::TranslationServer::get().set_locale(GetParam());
    frames(1);
  }
  void save(const std::string& name) {
    engine::Image image = driver->device()->screenshot();
    const char* out = std::getenv("G_KLOTSKI_SCREENSHOT_DIR");
    const std::string suffix = std::string(GetParam()) == "en" ? "" : std::string("_") + GetParam();
    const std::string path = std::string(out ? out : ".") + "/" + name + suffix + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
  GKlotskiPage* page() { return dynamic_cast<GKlotskiPage*>(current()); }
  KlotskiConfigOverlay* config() { return page()->_klotski_config_overlay; }
  void open() {
    ASSERT_NE(Page::open_first_page(tree(), "/home/g_klotski"), nullptr);
    seconds(1.0);
    page()->_info_overlay->hide();
    seconds(0.5);
  }
  void start() {
    tap(config()->_start_button);
    for (int i = 0; i < 120 && page()->_game->state() != State::STARTED; ++i) frames(1);
    ASSERT_EQ(page()->_game->state(), State::STARTED);
    seconds(1.0);
  }
};

TEST_P(GKlotskiScreenshotTest, ANumbersGame) {
  open();
  start();
  // Two slides, so the clock and the board are mid-game.
  KlotskiBoard* board = page()->_board;
  const int gap = board->grid().gap;
  board->press(gap % 4 == 0 ? gap + 1 : gap - 1);
  seconds(0.6);
  save("g_klotski");
}

TEST_P(GKlotskiScreenshotTest, ThePanelAndAPictureGameWithItsPreview) {
  open();
  CoinManager::instance()->count = 1000;
  KlotskiTextureToggle* choice = nullptr;
  for (KlotskiTextureToggle* t : config()->_texture_toggles)
    if (GKlotski::texture_id_of(t->get_skin().get()) == "windrose.svg") choice = t;
  ASSERT_TRUE(choice);
  config()->_size_slider->set_value(3);
  seconds(0.3);
  save("g_klotski_panel");
  tap(choice);
  seconds(0.8);
  save("g_klotski_unlock");
  config()->_unlock_overlay->confirm();
  seconds(1.0);
  ASSERT_EQ(config()->current(), choice);
  start();
  save("g_klotski_picture");
}

INSTANTIATE_TEST_SUITE_P(Locales, GKlotskiScreenshotTest,
                         ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app
