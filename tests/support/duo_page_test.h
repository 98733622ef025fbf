#pragma once
// The whole app headless on a two-player game's page, opened from home in the fixture's locale
// with the first visit's instructions closed; it starts rounds from the configuration panel and
// saves pictures (DUO_SCREENSHOT_DIR names their folder: <game>_<name>_<locale>.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/components/turn_config_overlay.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "support/app_test.h"

namespace testsupport {

template <typename PageT>
class DuoPageTest : public AppTest {
 protected:
  virtual const char* locale() const { return "en"; }

  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    engine::TranslationServer::get().set_locale(locale());
    ASSERT_TRUE(open_from_home(std::string("/home/") + PageT::GAME_NAME));
    page = dynamic_cast<PageT*>(current());
    ASSERT_NE(page, nullptr);
    page->_info_overlay->hide();
    frames(2);
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }

  // Taps the panel's button for a round against the bot (after the person's seat) or for two
  // people, and waits until the round has started and the panel is gone.
  void start_pve(app::TurnConfigOverlay* config, int person) {
    tap(person == app::Player::P1 ? config->_p1_toggle : config->_p2_toggle);
    start(config->_pve_button);
  }
  void start(engine::Control* button) {
    tap(button);
    for (int i = 0; i < 300 && page->game->state() != app::Game::State::STARTED; ++i) frames(1);
    ASSERT_EQ(page->game->state(), app::Game::State::STARTED);
    frames(30);  // the panel's slide
  }
  void shot(const std::string& name) {
    frames(2);
    engine::Image image = driver->device()->screenshot();
    const char* dir = std::getenv("DUO_SCREENSHOT_DIR");
    const std::string path = std::string(dir ? dir : ".") + "/" + PageT::GAME_NAME + "_" + name +
                             "_" + locale() + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }

  PageT* page = nullptr;
};

}  // namespace testsupport
