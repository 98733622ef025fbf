// The login page drawn headless: on 233 Leyuan with its healthy-gaming notice in every locale
// and with its enter button once the notice is read, and on TapTap with its login button. The
// notice's panel and the buttons stay within the screen. HOME_SCREENSHOT_DIR names the folder of
// the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "channel_app_fixture.h"
#include "client/pages/login/login_page.h"
#include "engine/io/settings_manager.h"
#include "engine/render/render_device.h"
#include "global/services/app_settings_manager.h"

namespace app::testing {
namespace {

// Each row of the table at the end runs the test once: the app starts on the row's channel, takes
// its locale, and only then opens the login page. Where notice_read is false the notice stays up
// and its panel is measured. Where it is true the notice is confirmed first and those checks are
// skipped. Either way the button is checked and the frame is saved under the row's file name.
struct LoginShot {
  const char* flag;
  const char* locale;
  const char* file;
  bool notice_read = false;
};

class LoginShotTest : public ChannelAppTest, public ::testing::WithParamInterface<LoginShot> {};

TEST_P(LoginShotTest, TheNoticeAndTheButtonsFitTheScreen) {
  const LoginShot& shot = GetParam();
  start({.flag = shot.flag, .draw = true});
  ASSERT_TRUE(AppSettingsManager::instance()
                  ->get_setting("language", "locale")
                  ->set_value(std::string(shot.locale)));
  Page::open_first_page(app->tree(), "/login");
  auto* page = dynamic_cast<LoginPage*>(app->current());
  ASSERT_NE(page, nullptr);
  const bool leyuan = std::string(shot.flag) == "leyuan_233";
  // Any flag other than "leyuan_233" takes the second choice here and again for the button, so a
  // row for a third channel would be tested against the TapTap members.
  AcceptOverlay* notice = leyuan ? page->_healthy_notice : page->_offline_notice;
  ASSERT_TRUE(notice->is_visible());
  if (shot.notice_read) notice->confirm();
  app->seconds(0.5);
  if (!shot.notice_read) {
    ASSERT_TRUE(notice->is_visible());
    const engine::Rect2 panel = notice->_panel->get_screen_rect();
    EXPECT_GE(panel.position.x, 0.0f);
    // The extra half pixel on 720 by 1280 keeps a fractional layout position from failing the
    // check.
    EXPECT_LE(panel.end().x, 720.5f);
    EXPECT_GE(panel.position.y, 0.0f);
    EXPECT_LE(panel.end().y, 1280.5f);
  }
  engine::Button* button = leyuan ? page->_enter_button : page->_taptap_button;
  // The button has to be visible in the rows with an open notice too.
  ASSERT_TRUE(button->is_visible());
  EXPECT_LE(button->get_screen_rect().end().y, 1280.5f);
  engine::Image image = app->driver->device()->screenshot();
  const char* out = std::getenv("HOME_SCREENSHOT_DIR");
  // Without the variable the picture lands in the working directory, as "./login.png".
  const std::string path = std::string(out ? out : ".") + "/" + shot.file;
  EXPECT_TRUE(image.save_png(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Shots, LoginShotTest,
                         ::testing::Values(LoginShot{"leyuan_233", "en", "login.png"},
                                           LoginShot{"leyuan_233", "zh_CN", "login_zh_CN.png"},
                                           LoginShot{"leyuan_233", "zh_HK", "login_zh_HK.png"},
                                           LoginShot{"leyuan_233", "en", "login_enter.png", true},
                                           LoginShot{"taptap_cn", "zh_CN", "login_taptap.png",
                                                     true}),
                         [](const ::testing::TestParamInfo<LoginShot>& info) {
                           // The part before the dot names the test: "login_zh_CN.png" gives
                           // "login_zh_CN". GoogleTest wants unique names of letters, digits and
                           // underscores, so two rows can't share a file.
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace app::testing
