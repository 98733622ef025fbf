// The login page on each channel: who passes straight on, the buttons and notices each channel
// shows, the login through the loading cover with its failure toast, and the update check that
// outlives the page (the cover stays up until the store page answers; a late answer offers
// nothing).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "channel_app_fixture.h"
#include "client/pages/login/login_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/os/local_http_server.h"
#include "global/services/app_settings_manager.h"

namespace app::testing {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::testing::LocalHttpServer;

// A store page that answers only once released, naming `version`.
class StorePage {
 public:
  // The handler runs on the server's thread and holds its answer back until release, which lets a
  // test place the reply before or after a change of page. The flag is atomic because the test's
  // thread sets it.
  explicit StorePage(std::string version)
      : _version(std::move(version)), _server([this](const std::string&) {
          while (!_released) std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return LocalHttpServer::reply(200, "OK",
                                        "<span>当前版本</span><span>" + _version + "</span>");
        }) {}
  // Lets a waiting handler go first; otherwise it would loop on while the server is being
  // destroyed, when a test ends early without a release.
  ~StorePage() { release(); }
  std::string url() const { return _server.url("/app"); }
  void release() { _released = true; }

 private:
  std::string _version;
  std::atomic<bool> _released{false};
  // Declared last so that it is built after, and destroyed before, the version and the flag its
  // handler reads.
  LocalHttpServer _server;
};

class LoginPageTest : public ChannelAppTest {
 protected:
  LoginPage* open_login() {
    Page::open_first_page(app->tree(), "/login");
    auto* page = dynamic_cast<LoginPage*>(app->current());
    EXPECT_NE(page, nullptr);
    return page;
  }
  // Scripts a compliance check that ends with the given code, and an age range of 18 for a login
  // that gets as far as asking.
  static void compliance_answers(engine::FakePlugin& p, int64_t code) {
    p.on("startCompliance", {}, {{2, "compliance_completed", Array{code, Dictionary{}}}});
    p.on("getAgeRange", int64_t(18));
  }
};

// Checks the first view of the page and then where the app ends up. The two cached TapTap cases
// differ only in age: 8 stays on the login page with the offline notice, 18 goes home without it.
TEST_F(LoginPageTest, EachChannelShowsItsWayInAndItsNotice) {
  struct Case {
    const char* what;
    Start start;
    bool straight_home;
    bool enter, taptap, rating, healthy, offline;
  };
  // After the start options the flags are, in order: straight home, enter button, TapTap button,
  // rating image, healthy notice, offline notice.
  const Case cases[] = {
      {"debug", {.flag = ""}, true, false, false, false, false, false},
      {"233 Leyuan, guide never finished",
       {.flag = "leyuan_233"},
       false,
       true,
       false,
       true,
       true,
       false},
      {"TapTap, no account", {.flag = "taptap_cn"}, false, false, true, false, false, true},
      {"TapTap, cached minor",
       {.flag = "taptap_cn", .current_account = true, .cached_age = 8},
       false,
       false,
       true,
       false,
       false,
       true},
      {"TapTap, cached adult",
       {.flag = "taptap_cn", .current_account = true, .cached_age = 18},
       true,
       false,
       true,
       false,
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.start);
    LoginPage* page = open_login();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_enter_button->is_visible(), c.enter);
    EXPECT_EQ(page->_taptap_button->is_visible(), c.taptap);
    EXPECT_EQ(page->_rating_image->is_visible(), c.rating);
    EXPECT_EQ(page->_healthy_notice->is_visible(), c.healthy);
    EXPECT_EQ(page->_offline_notice->is_visible(), c.offline);
    EXPECT_FALSE(page->_update_offer->is_visible());
    // The page is read before settle_on, since a change of page frees it and leaves this pointer
    // dangling.
    EXPECT_EQ(page->is_leaving(), c.straight_home);
    // For a case that stays, settle_on is expected to give up and return false, so this also
    // proves that no late move to home happens.
    EXPECT_EQ(app->settle_on("/home", 120), c.straight_home) << app->current_path();
    if (!c.straight_home) {
      EXPECT_EQ(app->current_path(), "/login");
    }
    // No store page on these channels' configuration: the cover is gone.
    EXPECT_FALSE(cover_shown());
    TearDown();
  }
}

TEST_F(LoginPageTest, Leyuan233EnterGoesHomeThroughTheCover) {
  start({.flag = "leyuan_233"});
  LoginPage* page = open_login();
  ASSERT_NE(page, nullptr);
  // The notice is confirmed before the button is tapped, as a player would have to do.
  page->_healthy_notice->confirm();
  EXPECT_FALSE(page->_healthy_notice->is_visible());
  app->frames(2);
  app->tap(page->_enter_button);
  EXPECT_TRUE(cover_shown());
  // The cover is up at once, while the path is still the login page: the change of page happens
  // beneath it.
  EXPECT_EQ(app->current_path(), "/login");
  ASSERT_TRUE(app->settle_on("/home"));
  EXPECT_FALSE(cover_shown());
}

// No age is cached, so the account alone does not pass the page and the button has to start the
// compliance check.
TEST_F(LoginPageTest, TheTapTapButtonLogsInUnderTheCoverAndToastsAFailure) {
  struct Case {
    int64_t compliance;
    const char* toast;  // "" on success
  };
  // 1200 for an account never seen online; 500 passes.
  const Case cases[] = {{1200, LoginManager::TAPTAP_LOGIN_FAILED}, {500, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compliance);
    start({.flag = "taptap_cn", .current_account = true, .script = [&c](engine::FakePlugin& p) {
             compliance_answers(p, c.compliance);
           }});
    LoginPage* page = open_login();
    ASSERT_NE(page, nullptr);
    page->_offline_notice->confirm();
    app->frames(2);
    app->tap(page->_taptap_button);
    EXPECT_TRUE(cover_shown());
    if (*c.toast) {
      // By the frame in which the toast is found the cover must be gone already. The further
      // second shows that a failed login does not reach home later.
      ASSERT_TRUE(run_until([&] { return toasted(c.toast); }));
      EXPECT_FALSE(cover_shown());
      app->seconds(1.0);
      EXPECT_EQ(app->current_path(), "/login");
    } else {
      ASSERT_TRUE(app->settle_on("/home"));
      EXPECT_FALSE(cover_shown());
    }
    // Each case has its own plugin, so the count starts at zero and one tap must make exactly one
    // check.
    EXPECT_EQ(tap->call_count("startCompliance"), 1);
    TearDown();
  }
}

TEST_F(LoginPageTest, ACachedAdultGoesHomeUnderTheCoverUntilTheStorePageAnswers) {
  // The same version as the fixture gives the app, 1.0.0, so the answer ends the wait without an
  // update.
  StorePage store("1.0.0");
  start(
      {.flag = "taptap_cn", .store_page = store.url(), .current_account = true, .cached_age = 18});
  open_login();
  ASSERT_TRUE(app->settle_on("/home"));
  // The home page is up, the store page has not answered: the cover stays.
  app->seconds(0.5);
  EXPECT_TRUE(cover_shown());
  store.release();
  // The reply comes from another thread, so this waits in real time instead of stepping a fixed
  // number of frames.
  ASSERT_TRUE(run_until([&] { return !cover_shown(); }));
  EXPECT_EQ(app->current_path(), "/home");
  EXPECT_EQ(tap->call_count("updateGame"), 0);
}

TEST_F(LoginPageTest, ANewerStoreVersionOffersTheUpdateAndConfirmStartsIt) {
  StorePage store("1.0.1");
  // Released before the app starts, so the first request is answered without a wait. With no
  // account the page stays open to show the offer.
  store.release();
  start({.flag = "taptap_cn", .store_page = store.url()});
  LoginPage* page = open_login();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(run_until([&] { return page->_update_offer->is_visible(); }));
  EXPECT_FALSE(cover_shown());
  EXPECT_EQ(page->_update_offer->get_title(), ":UPDATE_OFFER_TITLE");
  page->_update_offer->confirm();
  // Checked with no frame in between: confirm itself must call the plugin and hide the offer.
  EXPECT_EQ(tap->call_count("updateGame"), 1);
  EXPECT_FALSE(page->_update_offer->is_visible());
}

TEST_F(LoginPageTest, AnAnswerAfterThePageWasLeftOffersNothingAndHidesTheCover) {
  // Newer than the app's 1.0.0, so an offer would be due if the page were still there; with an
  // equal version the test would prove nothing.
  StorePage store("2.0.0");
  start(
      {.flag = "taptap_cn", .store_page = store.url(), .current_account = true, .cached_age = 18});
  // Held weakly because the page is expected to be freed on the way to home.
  engine::Weak<LoginPage> page = open_login();
  ASSERT_TRUE(app->settle_on("/home"));
  app->frames(2);
  EXPECT_FALSE(page.get());  // freed with the change of page
  EXPECT_TRUE(cover_shown());
  store.release();
  ASSERT_TRUE(run_until([&] { return !cover_shown(); }));
  app->seconds(0.5);
  EXPECT_EQ(app->current_path(), "/home");
  // The page is gone, so the search covers the whole tree from the root, after half a second in
  // which a late offer could have appeared.
  EXPECT_EQ(app->root()->find_child("UpdateOffer", true), nullptr);
  EXPECT_EQ(tap->call_count("updateGame"), 0);
}

// Needs no app, only the loaded translations. The checks are not fatal, so one run lists each
// missing pair of key and locale.
TEST(LoginTexts, EveryKeyHasATextInAllThreeLocales) {
  auto& ts = engine::TranslationServer::get();
  ts.load_dir();
  for (const char* key : {":LOGIN_ENTER",
                          ":LOGIN_TAPTAP",
                          ":OFFLINE_NOTICE_TITLE",
                          ":OFFLINE_NOTICE_TEXT",
                          ":HEALTHY_NOTICE_TITLE",
                          ":HEALTHY_NOTICE_TEXT",
                          ":UPDATE_OFFER_TITLE",
                          ":UPDATE_OFFER_TEXT",
                          ":UPDATE_OFFER_CONFIRM",
                          ":SETTINGS",
                          ":CREDITS",
                          ":LOGOUT",
                          ":LANGUAGE",
                          ":VIBRATION",
                          ":ANIMATION",
                          ":ZOOM",
                          ":ON",
                          ":OFF",
                          ":VOLUME_MASTER",
                          ":VOLUME_BGM",
                          ":VOLUME_SFX",
                          ":RESET_VALUE",
                          ":RESET_DATA",
                          ":RESET_COMPLETED",
                          ":VERSION",
                          ":QQ_GROUP",
                          ":RATE_US"})
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, key)) << key << " in " << locale;
}

}  // namespace
}  // namespace app::testing
