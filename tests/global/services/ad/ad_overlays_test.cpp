// The two ad notices: laid out on the screen, blocking taps to what lies below, and the pass
// offer closing only when the pass was earned. Headless screenshots go to the build folder
// (ad_permission_overlay.png, ad_pass_prompt_overlay.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ad_test_fixture.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/ad/ad_pass_prompt_overlay.h"
#include "global/services/ad/ad_permission_overlay.h"
#include "global/services/app_settings_manager.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/toast_manager.h"

namespace app::testing {
namespace {

// The tests run a whole headless application on a 720 x 1280 screen, inject taps and step frames,
// then look at what became of the overlay. Weak handles are used because the notices free
// themselves. add() places nodes under the root, start_ads() brings up the services behind the
// pass offer, and TearDown() removes everything before the driver goes.
class AdOverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::os().reset_for_tests();
    // The one channel names a network that does not exist, which the offer test uses to get videos
    // that are never verified.
    engine::AppConfig::set_data(engine::parse_json_object(ad_config_json(R"([
        {"name": "broken", "proxy": "DebugProxy", "adn": "NoSuchAdnProxy"}])")));
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("zh_CN");
    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    driver = std::make_unique<engine::AppDriver>(options);
    // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs on a driver
    // that did not start.
    ASSERT_TRUE(driver->init());
  }
  void TearDown() override {
    engine::Node* root = driver->tree().get_root();
    // Children go from last to first, so the ad service leaves before the services added ahead of
    // it. With three children, i takes the values 2, 1 and 0, and removing one never shifts those
    // still to come.
    for (int i = root->get_child_count(); i-- > 0;) root->remove_child(root->get_child(i));
    driver.reset();
    engine::TranslationServer::get().set_locale("en");
    engine::os().reset_for_tests();
  }

  template <typename T>
  T* add(std::unique_ptr<T> node) {
    // Nodes in this mode keep running while the tree is paused.
    node->set_process_mode(engine::ProcessMode::kAlways);
    return driver->tree().get_root()->add_child(std::move(node));
  }
  AdManager* start_ads(const std::string& flag) {
    engine::BuildFlags flags;
    flags.channel = flag;
    engine::os().set_build_flags(flags);
    // The ad service is added last, because it relies on the settings and the channel being there
    // when it starts.
    add(std::make_unique<ToastManager>());
    add(std::make_unique<AppSettingsManager>());
    // The settings chose the language of the system; the notices are checked in Chinese.
    engine::TranslationServer::get().set_locale("zh_CN");
    add(std::make_unique<ChannelProvider>());
    return add(std::make_unique<AdManager>());
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }
  // A button on the page below the notice, where the notice's dim rect covers it.
  engine::Button* button_below() {
    // The rectangle spans 20 to 220 by 20 to 100, with its centre at (120, 60), the point that the
    // permission test taps. The button must be added before the notice, so that the notice lies on
    // top.
    auto* b = add(std::make_unique<engine::Button>("Below", "below"));
    b->set_position({20, 20});
    b->set_size({200, 80});
    return b;
  }
  void expect_laid_out(engine::PanelContainer* panel, engine::Label* title) {
    engine::Rect2 r = panel->get_global_rect();
    EXPECT_GE(r.position.x, 0);
    EXPECT_GE(r.position.y, 0);
    EXPECT_LE(r.end().x, 720);
    EXPECT_LE(r.end().y, 1280);
    EXPECT_GT(r.size.y, 200);
    // Finding the Chinese word for advertisement shows that the title was translated rather than
    // left as its key.
    EXPECT_NE(title->get_displayed_text().find("广告"), std::string::npos)
        << title->get_displayed_text();
    driver->tree().for_each_node([](engine::Node* n) {
      if (auto* b = dynamic_cast<engine::Button*>(n)) {
        // This visits every button in the tree and fails when one is narrower than its caption
        // needs. The half pixel allows for rounding.
        EXPECT_GE(b->get_size().x + 0.5f, b->get_combined_minimum_size().x) << b->get_name();
      }
    });
  }
  void save_screenshot(const std::string& name) {
    // ASSERT leaves only this helper, so the calling test goes on with its other checks.
    ASSERT_NE(driver->device(), nullptr);
    engine::Image shot = driver->device()->screenshot();
    EXPECT_TRUE(shot.save_png(std::string(APP_BINARY_DIR) + "/" + name));
  }

  // Declared before the driver and therefore destroyed after it, so the user folder outlives the
  // application.
  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
};

TEST_F(AdOverlaysTest, ThePermissionNoticeCoversTheScreenAndFreesItselfWhenAccepted) {
  engine::Button* below = button_below();
  int below_pressed = 0;
  below->pressed.connect([&below_pressed] { ++below_pressed; });
  // The weak handle turns null once the notice is freed, which a raw pointer could not show.
  engine::Weak<AdPermissionOverlay> notice = add(std::make_unique<AdPermissionOverlay>());
  steps(3);
  expect_laid_out(notice->get_node<engine::PanelContainer>("Center/Panel"), notice->_title_label);
  save_screenshot("ad_permission_overlay.png");

  // This point lies on the covered button, away from the panel. The tap must neither reach the
  // button nor dismiss the notice.
  driver->injector().tap({120, 60});
  steps(2);
  EXPECT_EQ(below_pressed, 0);
  ASSERT_TRUE(notice.get());

  driver->injector().tap(notice->_confirm_button->get_screen_rect().get_center());
  steps(2);
  EXPECT_EQ(notice.get(), nullptr);
}

TEST_F(AdOverlaysTest, ThePassOfferClosesOnlyWhenThePassIsEarned) {
  // On a phone whose network cannot be made, no video is verified: the offer stays.
  engine::os().set_name("Android");
  AdManager* ads = start_ads("broken");
  engine::Weak<AdPassPromptOverlay> offer = ads->add_child(std::make_unique<AdPassPromptOverlay>());
  steps(3);
  expect_laid_out(offer->get_node<engine::PanelContainer>("Center/Panel"), offer->_title_label);
  save_screenshot("ad_pass_prompt_overlay.png");
  int confirmed = 0, canceled = 0;
  offer->confirmed.connect([&confirmed] { ++confirmed; });
  offer->canceled.connect([&canceled] { ++canceled; });

  driver->injector().tap(offer->_confirm_button->get_screen_rect().get_center());
  steps(80);
  ASSERT_TRUE(offer.get());
  EXPECT_FALSE(ads->has_ad_pass());
  EXPECT_EQ(confirmed, 0);
  // An unverified video gives no message that the ads were removed, just as it emits no confirmed
  // signal.
  EXPECT_FALSE(ToastManager::instance()->is_displaying_toast());

  // Cancel closes it.
  driver->injector().tap(offer->_cancel_button->get_screen_rect().get_center());
  steps(2);
  EXPECT_EQ(offer.get(), nullptr);
  // The signal is counted once, although the overlay that emitted it is already gone.
  EXPECT_EQ(canceled, 1);
}

TEST_F(AdOverlaysTest, AVerifiedVideoEarnsThePassAndClosesTheOffer) {
  // The clock is set to noon UTC, so the date cannot change between earning the pass and checking
  // it.
  engine::os().clock().set_time(1931342400.0);
  // An empty flag selects no channel from the table, so videos count as watched after one second.
  AdManager* ads = start_ads("");
  engine::Weak<AdPassPromptOverlay> offer = ads->add_child(std::make_unique<AdPassPromptOverlay>());
  int confirmed = 0;
  offer->confirmed.connect([&confirmed] { ++confirmed; });
  steps(2);
  driver->injector().tap(offer->_confirm_button->get_screen_rect().get_center());
  steps(2);
  // The video plays (one second without a network); the button waits meanwhile.
  ASSERT_TRUE(offer.get());
  // The disabled button keeps a second tap from starting another video while the first one runs.
  EXPECT_TRUE(offer->_confirm_button->is_disabled());
  // Together with the two steps above this makes 64, just over the 60 that the video lasts.
  steps(62);
  EXPECT_EQ(offer.get(), nullptr);
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(ads->has_ad_pass());
  EXPECT_TRUE(ToastManager::instance()->is_displaying_toast());
}

TEST(AdTexts, EveryKeyOfTheAdsIsInEveryLocale) {
  engine::TranslationServer& ts = engine::TranslationServer::get();
  // Stopping here when nothing was loaded gives one clear failure instead of one for each of the
  // 27 pairs of key and locale.
  ASSERT_GT(ts.load_dir(), 0);
  // A key missing from one locale would otherwise go unnoticed, since the overlay tests display
  // the notices in Chinese only.
  for (const char* key :
       {":AD_PERMISSION_TITLE", ":AD_PERMISSION_TEXT", ":AD_PERMISSION_ACCEPT", ":AD_PASS_TITLE",
        ":AD_PASS_TEXT", ":AD_PASS_CONFIRM", ":AD_PASS_CANCEL", ":ADS_REMOVED", ":AD_FAILED"})
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, key)) << locale << " " << key;
}

}  // namespace
}  // namespace app::testing
