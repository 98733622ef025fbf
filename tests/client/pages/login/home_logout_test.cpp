// The home page on channels with accounts and reviews: the settings tab's account block and its
// avatar, the logout back to the login page (the cover stays until the home page has left the
// tree), and the credits' rating button.
#include <gtest/gtest.h>

#include "channel_app_fixture.h"
#include "client/pages/home/home_page.h"
#include "client/pages/login/login_page.h"
#include "engine/core/log.h"
#include "engine/os/local_http_server.h"
#include "engine/render/texture.h"

namespace app::testing {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::testing::LocalHttpServer;

class HomeOnChannelTest : public ChannelAppTest {
 protected:
  // Returns null with a failure already recorded, since a fatal gtest assertion needs a void
  // function. Callers therefore assert on the result themselves.
  HomePage* open_home() {
    Page::open_first_page(app->tree(), "/home");
    auto* home = dynamic_cast<HomePage*>(app->current());
    EXPECT_NE(home, nullptr);
    if (!home) return nullptr;
    app->seconds(1.0);
    return home;
  }
  // The index is taken from the tab itself, so the order of the tabs may change. The wait lets the
  // switch finish before a test taps inside the tab.
  void show(HomePage* home, engine::Control* tab) {
    home->_tab_container->set_current_tab(tab->get_index());
    app->seconds(0.6);
  }
};

// Follows one logout from the button to a settled login page, watching the cover on the way.
TEST_F(HomeOnChannelTest, LogoutReturnsToLoginAndTheCoverGoesOnlyAfterHomeLeft) {
  start({.flag = "taptap_cn",
         .current_account = true,
         .cached_age = 18,
         .script = [](engine::FakePlugin& p) {
           p.on("exitCompliance", {}, {{3, "compliance_completed", Array{1000, Dictionary{}}}});
           p.on("logout");
         }});
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  SettingsTab* tab = home->_settings_tab;
  show(home, tab);
  EXPECT_TRUE(tab->_account_settings->is_visible());
  EXPECT_EQ(tab->_user_label->get_text(), kUserName);
  ASSERT_TRUE(tab->_logout_button->is_visible());
  // The account is gone once the plugin logs out.
  tap->on("logout", [](engine::FakePlugin& self, const Array&) {
    // From here the plugin reports no account. With the account still there and an age of 18
    // cached, the login page could pass straight back to home.
    self.on("getCurrentTapAccount", engine::Variant());
    return engine::FakePlugin::Answer{};
  });

  // The home page is freed during the wait below, so `home` and `tab` must not be used after it;
  // the weak reference can still be asked.
  engine::Weak<HomePage> weak(home);
  app->tap(tab->_logout_button);
  EXPECT_TRUE(cover_shown());
  // Each frame until the login page is shown and settled: never uncovered while home is in.
  bool uncovered_early = false;
  // run_until calls this before each frame, so it both samples the cover and decides when to stop.
  // A cover that goes while home is in the tree is remembered even if it comes back later.
  ASSERT_TRUE(run_until([&] {
    if (weak.get() && weak->is_inside_tree() && !cover_shown()) uncovered_early = true;
    return app->current_path() == "/login" && !Page::is_transitioning(&app->tree()) &&
           !cover_shown();
  }));
  EXPECT_FALSE(uncovered_early);
  EXPECT_FALSE(weak.get());
  EXPECT_EQ(tap->call_count("exitCompliance"), 1);
  EXPECT_EQ(tap->call_count("logout"), 1);
  // Logged out: the login page shows the TapTap way in and stays.
  auto* login = dynamic_cast<LoginPage*>(app->current());
  ASSERT_NE(login, nullptr);
  EXPECT_TRUE(login->_taptap_button->is_visible());
  // Another second gives an unwanted automatic login time to show itself.
  app->seconds(1.0);
  EXPECT_EQ(app->current_path(), "/login");
}

TEST_F(HomeOnChannelTest, TheAvatarShowsWhenAPictureComesAndStaysAsLaidOutOtherwise) {
  const std::string jpeg = jpeg_bytes(dir.path());
  // The 404 reply carries the same picture bytes, so the second case differs from the first by its
  // status and path, not by its content.
  LocalHttpServer server([&](const std::string& path) {
    return path == "/avatar.jpg" ? LocalHttpServer::reply(200, "OK", jpeg)
                                 : LocalHttpServer::reply(404, "Not Found", jpeg);
  });
  struct Case {
    std::string link;
    bool shown;
  };
  const Case cases[] = {{server.url("/avatar.jpg"), true}, {server.url("/gone.jpg"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // A new capture for each case, started before the app, so the failure waited for below comes
    // from this case.
    engine::LogCapture log;
    start({.flag = "taptap_cn", .current_account = true, .cached_age = 18, .avatar = c.link});
    HomePage* home = open_home();
    ASSERT_NE(home, nullptr);
    SettingsTab* tab = home->_settings_tab;
    if (c.shown) {
      ASSERT_TRUE(run_until([&] { return tab->_avatar->is_visible(); }));
      ASSERT_TRUE(tab->_avatar->get_texture());
      EXPECT_EQ(tab->_avatar->get_texture()->get_width(), 6);
    } else {
      ASSERT_TRUE(run_until([&] { return log.contains("Failed to download user avatar"); }));
      app->frames(2);
      EXPECT_FALSE(tab->_avatar->is_visible());
      EXPECT_FALSE(tab->_avatar->get_texture());
    }
    // Each case needs a new app, so the fixture is torn down inside the loop. gtest calls TearDown
    // once more at the end, when the app is already gone.
    TearDown();
  }
}

TEST_F(HomeOnChannelTest, TheRatingButtonAsksTheChannelForAReview) {
  struct Case {
    const char* flag;
    const char* opened;  // the link opened, or "" for none
    int plugin_reviews;
  };
  const Case cases[] = {{"leyuan_233", "https://233.invalid/review", 0}, {"taptap_cn", "", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    start({.flag = c.flag, .script = [](engine::FakePlugin& p) { p.on("openReview"); }});
    HomePage* home = open_home();
    ASSERT_NE(home, nullptr);
    show(home, home->_credits_tab);
    app->tap(home->_credits_tab->_rating_button);
    // The list belongs to the global OS object. The second case expects it empty, so it relies on
    // the reset in TearDown to drop the first case's link.
    const auto& urls = engine::os().opened_urls();
    if (*c.opened) {
      ASSERT_EQ(urls.size(), 1u);
      EXPECT_EQ(urls[0], c.opened);
    } else {
      EXPECT_TRUE(urls.empty());
    }
    if (tap) {
      EXPECT_EQ(tap->call_count("openReview"), c.plugin_reviews);
    }
    // start sets `tap` only for taptap_cn, and TearDown resets the OS object that holds the
    // plugin. Clearing the pointer keeps the null test above meaningful if cases are reordered or
    // added.
    tap = nullptr;
    TearDown();
  }
}

}  // namespace
}  // namespace app::testing
