// The settings and credits tabs drawn headless in every locale (and the settings zoomed): every
// row within the screen and clear of the tab bar, each switch's text clear of its picture.
// HOME_SCREENSHOT_DIR names the folder of the pictures (docs/ for the README's shots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/pages/home/home_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/settings_manager.h"
#include "engine/render/render_device.h"
#include "global/services/app_settings_manager.h"
#include "global/services/scale_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

struct TabShot {
  const char* locale;
  bool credits;
  const char* file;
  bool zoom = false;
};

// Runs once per TabShot: sets the language and zoom, opens one of the two tabs, checks the edges
// of its rows, then saves the picture.
class TabShotTest : public HomeTest, public ::testing::WithParamInterface<TabShot> {
 protected:
  bool first_run_guide() const override { return false; }
  bool draw_frames() const override { return true; }
  void TearDown() override {
    HomeTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
};

TEST_P(TabShotTest, EveryRowFitsAboveTheTabBar) {
  const TabShot& shot = GetParam();
  AppSettingsManager* settings = AppSettingsManager::instance();
  ASSERT_NE(settings, nullptr);
  // Set before the page is opened, so the tabs are built in the shot's language and at its zoom
  // rather than changed afterwards.
  ASSERT_TRUE(settings->get_setting("language", "locale")->set_value(std::string(shot.locale)));
  if (shot.zoom) {
    ASSERT_TRUE(settings->get_setting("accessibility", "zoom")->set_value(true));
  }
  // One volume away from its default, so its reset button shows.
  ASSERT_TRUE(settings->get_setting("audio", "sfx")->set_value(60));
  Page::open_first_page(tree(), "/home");
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  // The two tabs have different types, so both sides are cast to Control to give the conditional
  // one common type.
  engine::Control* tab = shot.credits ? static_cast<engine::Control*>(home->_credits_tab)
                                      : static_cast<engine::Control*>(home->_settings_tab);
  home->_tab_container->set_current_tab(tab->get_index());
  seconds(1.0);

  // The visible height in design units, and the tab bar's top within it.
  const double scale = ScaleManager::get_content_scale(&tree());
  // The screen is 720 wide, and a larger content scale leaves fewer design units across: at scale
  // 1.0 the limit is 720.5, at 1.25 it would be 576.5. The half unit absorbs rounding.
  const float right = float(720.0 / scale) + 0.5f;
  const float bar_top = home->_tab_bar->get_screen_rect().position.y + 0.5f;
  std::vector<engine::Control*> rows;
  if (shot.credits) {
    rows = {home->_credits_tab->_version_label, home->_credits_tab->_qq_button,
            home->_credits_tab->_rating_button};
  } else {
    SettingsTab* s = home->_settings_tab;
    // The third slider is the sfx volume moved to 60 above, so this row is measured with its reset
    // button showing.
    rows = {s->_locale_option_button, s->_vibration_toggle, s->_zoom_toggle, s->_sliders[2],
            s->_reset_button};
    // A switch squeezed below 300 units fails here, even when its edges are within the screen.
    for (Toggle* t : {s->_vibration_toggle, s->_animation_toggle, s->_zoom_toggle})
      EXPECT_GE(t->get_size().x, 300.0f) << t->get_name();
    EXPECT_TRUE(s->_sliders[2]->_reset_button->is_visible());
  }
  for (engine::Control* c : rows) {
    const engine::Rect2 r = c->get_screen_rect();
    EXPECT_GE(r.position.x, 0.0f) << c->get_name();
    EXPECT_LE(r.end().x, right) << c->get_name();
    EXPECT_LE(r.end().y, bar_top) << c->get_name();
  }
  // The checks on the rows above don't stop the test, so the picture is written even when a row is
  // out of place and can show what went wrong.
  engine::Image image = driver->device()->screenshot();
  const char* out = std::getenv("HOME_SCREENSHOT_DIR");
  // Without HOME_SCREENSHOT_DIR the picture goes to the working directory.
  const std::string path = std::string(out ? out : ".") + "/" + shot.file;
  EXPECT_TRUE(image.save_png(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(Shots, TabShotTest,
                         ::testing::Values(TabShot{"en", false, "settings_tab.png"},
                                           TabShot{"zh_CN", false, "settings_tab_zh_CN.png"},
                                           TabShot{"zh_HK", false, "settings_tab_zh_HK.png"},
                                           TabShot{"en", false, "settings_tab_zoom.png", true},
                                           TabShot{"en", true, "credits_tab.png"},
                                           TabShot{"zh_CN", true, "credits_tab_zh_CN.png"},
                                           TabShot{"zh_HK", true, "credits_tab_zh_HK.png"}),
                         [](const ::testing::TestParamInfo<TabShot>& info) {
                           // The test is named after its picture, cut at the dot because
                           // googletest accepts just letters, digits and underscores:
                           // settings_tab_zoom.png becomes settings_tab_zoom. The file names must
                           // therefore differ from one another, which also keeps one shot from
                           // overwriting another.
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace app::home_test
