// The services that go through the channel: update check against a local store page, sharing,
// reviews, user events, the Android bridge, and the desktop start-up.
#include <gtest/gtest.h>

#include "channel_test_fixture.h"
#include "engine/os/base64.h"
#include "engine/os/local_http_server.h"
#include "global/services/android_bridge.h"
#include "global/services/app_settings_manager.h"
#include "global/services/channel/debug_proxy.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/channel/taptap_io/taptap_io_proxy.h"
#include "global/services/channel/taptap_proxy_base.h"
#include "global/services/global_services.h"
#include "global/services/login/login_manager.h"
#include "global/services/review_manager.h"
#include "global/services/share_manager.h"
#include "global/services/update_manager.h"
#include "global/services/user_event_manager.h"

namespace app::testing {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Task;
using engine::Version;
using engine::testing::LocalHttpServer;

// --- update check ---------------------------------------------------------------------------

std::string store_pages(const std::string& path) {
  // The label and the value sit in neighbouring spans on one line, as the page reader needs them.
  // "/missing" and "/huge" send this same readable version, so a fallback there comes from the
  // status or the size and not from the markup.
  const std::string versioned =
      "<html><body>\n<div><span class=\"label\">当前版本</span><span class=\"value\">1.10.2"
      "</span></div>\n</body></html>";
  if (path == "/newer") return LocalHttpServer::reply(200, "OK", versioned);
  if (path == "/older")
    return LocalHttpServer::reply(200, "OK", "<span>当前版本</span><span>1.1.9</span>");
  if (path == "/missing") return LocalHttpServer::reply(404, "Not Found", versioned);
  if (path == "/plain")
    return LocalHttpServer::reply(200, "OK", "<span>版本</span><span>9.9.9</span>");
  if (path == "/empty") return LocalHttpServer::reply(200, "OK", "");
  // 3 << 20 adds 3,145,728 spaces after the version, which takes the body past the 2 MB that are
  // read.
  if (path == "/huge")
    return LocalHttpServer::reply(200, "OK", versioned + std::string(3 << 20, ' '));
  if (path == "/hang") return "HANG";
  return "";
}

// Runs a whole update check, from configuration to answer, and removes its nodes again so that one
// test can call `check` repeatedly.
class UpdateCheckTest : public ChannelTest {
 protected:
  // The version the update check finds with the store page at `url`.
  Version check(const std::string& url, double timeout = 15.0) {
    set_config(config_json(url));
    FakePlugin* plugin = add_plugin("zelq-taptap-cn");
    plugin->on("init");
    ChannelProvider* provider = start_channel("taptap_cn");
    auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>();
    // Has to be set before the check starts the request.
    tap->store_page_timeout = timeout;
    auto* updates = add_service<UpdateManager>();
    Task<Version> task = updates->check_update_async();
    // An EXPECT, because a fatal assertion cannot return from a function with a result. If the
    // task never ends, the default Version is returned and the caller's comparison fails as well.
    EXPECT_TRUE(run_until([&] { return task.done(); }));
    Version out = task.done() ? task.result() : Version();
    // The request node goes with the answer.
    ht.advance_frames(1);
    EXPECT_EQ(tap->get_child_count(), 0);
    // Both services go before the next `check`, which adds new ones under the same root.
    ht.root()->remove_child(updates);
    ht.root()->remove_child(provider);
    return out;
  }
};

TEST_F(UpdateCheckTest, StorePageVersionOrTheRunningOne) {
  LocalHttpServer server(store_pages);
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()) + "/newer";
  struct Case {
    std::string url;
    const char* expected;
  };
  // The rows without a usable page expect 1.2.0, the running version. "/plain" holds 9.9.9 after a
  // different label, so a reader that took the first version on the page would be noticed.
  const Case cases[] = {
      {server.url("/newer"), "1.10.2"},  // multi-digit parts, newer than 1.2.0
      {server.url("/older"), "1.1.9"},   // found, though older: the caller compares
      {server.url("/missing"), "1.2.0"},  {closed, "1.2.0"},
      {server.url("/plain"), "1.2.0"},    {server.url("/empty"), "1.2.0"},
      {server.url("/huge"), "1.2.0"},  // past the body cap
      {"ftp://127.0.0.1/newer", "1.2.0"}, {"", "1.2.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(check(c.url).to_string(), c.expected);
  }
}

TEST(StorePageVersionTest, TheSpanAfterTheWordsAndLongPagesReadQuickly) {
  struct Case {
    std::string page;
    const char* expected;  // "" for none
  };
  // In the second row the label appears twice and the first version, 1.2, is taken instead of the
  // higher 9.9.
  const Case cases[] = {
      {"<div><span class=\"l\">当前版本</span><span class=\"v\">2.0.13</span></div>", "2.0.13"},
      {"<span>当前版本</span><span>1.2</span>\n<span>当前版本</span><span>9.9</span>", "1.2"},
      {"<span>当前版本</span>\n<span>1.2.3</span>", ""},  // the spans on two lines
      {"<span>当前版本</span><span>v1.2</span>", ""},
      {"<span>当前版本</span><span>7</span>", ""},  // a version has a dot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    auto found = TapTapProxyBase::store_page_version(c.page);
    EXPECT_EQ(found ? found->to_string() : "", c.expected);
  }
  // Pages are read up to 2 MB; one full of spans but without the words took minutes.
  for (const std::string& filler : {std::string("<span>"), std::string("<span>当前版本</span>")}) {
    // The second filler is the harder one: each label is followed by a span that holds the label
    // again and not a version, so every position starts a match that then fails.
    std::string page;
    while (page.size() < (2u << 20)) page += filler;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(TapTapProxyBase::store_page_version(page));
    // A wide limit, meant to tell seconds from minutes and not to measure speed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  }
}

TEST_F(UpdateCheckTest, AStorePageThatNeverAnswersEndsWithTheRunningVersion) {
  LocalHttpServer server(store_pages);
  auto started = std::chrono::steady_clock::now();
  // With 0.3 seconds instead of the default 15, the time check below also shows that the given
  // timeout ended the request.
  EXPECT_EQ(check(server.url("/hang"), 0.3).to_string(), "1.2.0");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(UpdateCheckTest, OtherChannelsAnswerTheRunningVersionAtOnce) {
  for (const char* flag : {"", "leyuan_233", "taptap_io"}) {
    SCOPED_TRACE(flag);
    // The plugin could answer `updateGame`, so a count of zero on "taptap_io" means that the call
    // was not made, not that it was impossible.
    FakePlugin* io = add_plugin("zelq-taptap-io");
    io->on("init");
    io->on("updateGame");
    ChannelProvider* provider = start_channel(flag);
    auto* updates = add_service<UpdateManager>();
    Task<Version> task = updates->check_update_async();
    // No frame is stepped: these channels answer without a request.
    ASSERT_TRUE(task.done());
    EXPECT_EQ(task.result(), Version(1, 2, 0));
    updates->update();
    EXPECT_EQ(io->call_count("updateGame"), 0);
    ht.root()->remove_child(updates);
    ht.root()->remove_child(provider);
  }
}

// The counterpart of the test above: on the mainland channel `update()` goes through to the
// plugin.
TEST_F(UpdateCheckTest, UpdateStartsThePluginsUpdateOnTapTap) {
  FakePlugin* plugin = add_plugin("zelq-taptap-cn");
  plugin->on("init");
  plugin->on("updateGame");
  start_channel("taptap_cn");
  add_service<UpdateManager>()->update();
  EXPECT_EQ(plugin->call_count("updateGame"), 1);
}

// --- sharing ----------------------------------------------------------------------------------

class ShareTest : public ChannelTest {
 protected:
  void SetUp() override {
    ChannelTest::SetUp();
    // 2024-03-05 10:04:05 UTC, shown at UTC+8.
    engine::os().clock().set_time(1709633045.0);
    // 480 minutes are 8 hours, so 10:04:05 UTC appears as 18:04:05 in the picture names.
    engine::os().clock().set_utc_offset_minutes(480);
  }
};

TEST_F(ShareTest, TapTapNamesEachPictureByTheLocalTimeAndItsIndex) {
  FakePlugin* plugin = add_plugin("zelq-taptap-cn");
  plugin->on("init");
  plugin->on("share");
  start_channel("taptap_cn");
  auto* share = add_service<ShareManager>();

  ShareManager::Options options;
  options.title = "2048 highlight!";
  options.content = "Beat me 😎";
  // The two sizes differ, so decoding a picture tells which one it was.
  options.images = {picture(4, 3), picture(2, 5)};
  share->share(options);

  auto calls = plugin->calls_of("share");
  ASSERT_EQ(calls.size(), 1u);
  const Array& args = calls[0];
  // The arguments are read by position below: title, content, tag, group, fail address and
  // pictures.
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0].as_string(), "2048 highlight!");
  EXPECT_EQ(args[1].as_string(), "Beat me 😎");
  EXPECT_EQ(args[2].as_string(), "tag-7");
  EXPECT_EQ(args[3].as_string(), "");
  EXPECT_EQ(args[4].as_string(), "https://share.invalid/fail");
  // The pictures travel as one JSON text that maps names to base64 data. Both are named within the
  // same second, so without the index they would share a key and one would be lost.
  Dictionary images = engine::parse_json_object(args[5].as_string());
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images.key_at(0).as_string(), "2024-03-05T18:04:05_0");
  EXPECT_EQ(images.key_at(1).as_string(), "2024-03-05T18:04:05_1");
  // The second entry decodes to 2 by 5, so the pictures keep the order in which they were given.
  auto second = engine::base64_decode(images.value_at(1).as_string());
  ASSERT_TRUE(second);
  EXPECT_EQ(engine::Image::load_from_buffer(second->data(), second->size()).get_size(),
            engine::Vector2i(2, 5));
}

TEST_F(ShareTest, GivenTextsReplaceTheConfiguredOnes) {
  FakePlugin* plugin = add_plugin("zelq-taptap-cn");
  plugin->on("init");
  plugin->on("share");
  start_channel("taptap_cn");
  auto* share = add_service<ShareManager>();
  ShareManager::Options options;
  options.hashtag = "my-tag";
  options.group = "grp";
  options.fail_url = "https://mine.invalid/";
  share->share(options);
  Array args = plugin->calls_of("share").at(0);
  EXPECT_EQ(args[2].as_string(), "my-tag");
  EXPECT_EQ(args[3].as_string(), "grp");
  EXPECT_EQ(args[4].as_string(), "https://mine.invalid/");
  // Sharing without pictures still passes a JSON object, an empty one, as the sixth argument.
  EXPECT_EQ(args[5].as_string(), "{}");
}

TEST_F(ShareTest, LeyuanOpensTheForumAndOtherChannelsDoNothing) {
  struct Case {
    const char* flag;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"leyuan_233", {"https://233.invalid/forum"}},
      {"", {}},
      {"taptap_io", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    // Clears the addresses opened by the row before, which would otherwise be counted again. It
    // also drops the plugins, so they are added after it.
    engine::os().reset_for_tests();
    FakePlugin* io = add_plugin("zelq-taptap-io");
    io->on("init");
    FakePlugin* leyuan = add_plugin("zelq-leyuan-233");
    engine::LogCapture log;
    ChannelProvider* provider = start_channel(c.flag);
    auto* share = add_service<ShareManager>();
    ShareManager::Options options;
    options.title = "t";
    options.images = {picture(1, 1)};
    share->share(options);
    EXPECT_EQ(engine::os().opened_urls(), c.opened);
    EXPECT_EQ(io->call_count("share"), 0);
    // The forum is opened as a web address by the OS; the Leyuan plugin has no part in sharing.
    EXPECT_TRUE(leyuan->calls().empty());
    EXPECT_TRUE(log.errors().empty());
    ht.root()->remove_child(share);
    ht.root()->remove_child(provider);
  }
}

TEST_F(ShareTest, OnlyConfiguredHttpLinksAreOpened) {
  engine::Dictionary config = engine::parse_json_object(config_json());
  // Nothing writes `leyuan` back, so the test relies on it sharing its contents with `config`.
  engine::Dictionary leyuan = config.get("leyuan_233").as_dictionary();
  leyuan.set("forum_url", "intent://evil#Intent;end");
  leyuan.set("review_url", "");
  engine::AppConfig::set_data(config);
  add_plugin("zelq-leyuan-233");
  start_channel("leyuan_233");
  engine::LogCapture log;
  add_service<ShareManager>()->share({});
  add_service<ReviewManager>()->review();
  EXPECT_TRUE(engine::os().opened_urls().empty());
  // One error for the forum link and one for the review link. The loop below checks that the
  // refused address itself is not logged.
  EXPECT_EQ(log.errors().size(), 2u);
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("evil"), std::string::npos);
}

// The system name is read on each call: the same service answers differently once the name
// changes, and no channel has to be running.
TEST_F(ShareTest, CanShareOnlyOnAndroid) {
  auto* share = add_service<ShareManager>();
  engine::os().set_name("Linux");
  EXPECT_FALSE(share->can_share());
  engine::os().set_name("Android");
  EXPECT_TRUE(share->can_share());
}

// --- reviews and events --------------------------------------------------------------------

TEST_F(ChannelTest, ReviewGoesWhereTheChannelSendsIt) {
  struct Case {
    const char* flag;
    bool can_review;
    std::vector<std::string> opened;
    int plugin_reviews;
  };
  // `can_review` and `review()` are independent. On "leyuan_233" a review is not offered, yet
  // calling `review()` opens the page; on the debug channel it is offered and the call has no
  // effect.
  const Case cases[] = {
      {"", true, {}, 0},  // offered, yet nothing happens
      {"leyuan_233", false, {"https://233.invalid/review"}, 0},
      {"taptap_cn", true, {}, 1},
      {"taptap_io", false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    engine::os().reset_for_tests();
    FakePlugin* cn = add_plugin("zelq-taptap-cn");
    FakePlugin* io = add_plugin("zelq-taptap-io");
    add_plugin("zelq-leyuan-233");
    // The review method is scripted on both TapTap plugins, so a call sent to the wrong one would
    // be counted.
    for (FakePlugin* p : {cn, io}) {
      p->on("init");
      p->on("openReview");
    }
    ChannelProvider* provider = start_channel(c.flag);
    auto* reviews = add_service<ReviewManager>();
    EXPECT_EQ(reviews->can_review(), c.can_review);
    reviews->review();
    EXPECT_EQ(engine::os().opened_urls(), c.opened);
    EXPECT_EQ(cn->call_count("openReview"), c.plugin_reviews);
    EXPECT_EQ(io->call_count("openReview"), 0);
    ht.root()->remove_child(reviews);
    ht.root()->remove_child(provider);
  }
}

TEST_F(ChannelTest, UserEventsReachOnlyTheMainlandTapTapProxy) {
  for (const char* flag : {"taptap_cn", "taptap_io", "leyuan_233", ""}) {
    SCOPED_TRACE(flag);
    engine::os().reset_for_tests();
    FakePlugin* cn = add_plugin("zelq-taptap-cn");
    FakePlugin* io = add_plugin("zelq-taptap-io");
    FakePlugin* leyuan = add_plugin("zelq-leyuan-233");
    cn->on("init");
    io->on("init");
    ChannelProvider* provider = start_channel(flag);
    std::vector<std::pair<std::string, std::string>> seen;
    // The signal is declared on the shared base, so the cast connects to a proxy derived from it.
    // For other proxies it gives null and `seen` stays empty.
    if (auto* tap = dynamic_cast<TapTapProxyBase*>(provider->proxy())) {
      // The lambda keeps a reference to `seen`, so the provider has to be removed, as it is at the
      // end of the loop, before `seen` goes out of scope.
      tap->event_logged.connect([&seen](const std::string& name, const std::string& props) {
        seen.emplace_back(name, props);
      });
    }
    // Drops the calls made while the channel started, so the check for empty records below
    // concerns the events alone.
    for (FakePlugin* p : {cn, io, leyuan}) p->clear_calls();

    auto* events = add_service<UserEventManager>();
    events->log_event("home_page_tab_changed");
    // Properties arrive as compact JSON in the order given, with 65 written as an integer. An
    // event without properties carries an empty text and not "{}".
    events->log_event("game_page_exited", Dictionary{{"game", "g_2048"}, {"time_sec", 65}});

    if (std::string(flag) == "taptap_cn") {
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"home_page_tab_changed", ""}));
      EXPECT_EQ(seen[1].first, "game_page_exited");
      EXPECT_EQ(seen[1].second, R"({"game":"g_2048","time_sec":65})");
    } else {
      EXPECT_TRUE(seen.empty());
    }
    // The proxy records nothing: no event leaves the app through any plugin.
    for (FakePlugin* p : {cn, io, leyuan}) EXPECT_TRUE(p->calls().empty());
    ht.root()->remove_child(events);
    ht.root()->remove_child(provider);
  }
}

// --- Android bridge -------------------------------------------------------------------------

TEST_F(ChannelTest, AndroidBridgeStaysOnlyOnAndroidWithItsPlugin) {
  struct Case {
    const char* system;
    bool plugin;
    bool stays;
  };
  const Case cases[] = {
      {"Linux", true, false},
      {"Android", false, false},
      {"Android", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + (c.plugin ? " with plugin" : ""));
    engine::os().reset_for_tests();
    engine::os().set_name(c.system);
    if (c.plugin) add_plugin("zelq-android-bridge");
    // The pointer is not kept, because the bridge may remove itself; the frame after this gives
    // that removal time to happen.
    add_service<AndroidBridge>();
    ht.advance_frames(1);
    // Both conditions have to hold: the plugin does not help on Linux, and Android without the
    // plugin is not enough either.
    EXPECT_EQ(AndroidBridge::instance() != nullptr, c.stays);
    if (AndroidBridge::instance()) ht.root()->remove_child(AndroidBridge::instance());
  }
}

TEST_F(ChannelTest, AndroidBridgeSharesEveryPictureAsBase64Png) {
  engine::os().set_name("Android");
  FakePlugin* plugin = add_plugin("zelq-android-bridge");
  plugin->on("shareImages");
  auto* bridge = add_service<AndroidBridge>();
  // An empty list ends before the plugin is reached.
  bridge->share_images({});
  EXPECT_EQ(plugin->call_count("shareImages"), 0);
  bridge->share_images({picture(2, 2), picture(3, 1)});
  auto calls = plugin->calls_of("shareImages");
  ASSERT_EQ(calls.size(), 1u);
  // All pictures go into one call with one argument, an array of texts. The second text decodes to
  // 3 by 1, the size of the second picture.
  ASSERT_EQ(calls[0].size(), 1u);
  Array texts = calls[0][0].as_array();
  ASSERT_EQ(texts.size(), 2u);
  auto png = engine::base64_decode(texts[1].as_string());
  ASSERT_TRUE(png);
  EXPECT_EQ(engine::Image::load_from_buffer(png->data(), png->size()).get_size(),
            engine::Vector2i(3, 1));
}

// --- start-up ---------------------------------------------------------------------------------

TEST_F(ChannelTest, DesktopBuildStartsHeadlessOnTheDebugChannelWithoutErrors) {
  engine::os().reset_for_tests();  // the build's own flags
  if (!engine::BuildFlags::compiled().channel.empty()) GTEST_SKIP() << "a channel build";
  engine::AppConfig::load();  // the shipped configuration
  // Starts after the configuration is loaded, so the error check covers the creation of the
  // services and the first three frames.
  engine::LogCapture log;
  create_global_services(ht.tree());
  ht.advance_frames(3);
  EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());
  ASSERT_NE(ChannelProvider::instance(), nullptr);
  EXPECT_NE(ChannelProvider::current_proxy_as<DebugProxy>(), nullptr);
  EXPECT_TRUE(log.contains("Current channel: DebugProxy"));
  ASSERT_NE(LoginManager::instance(), nullptr);
  // The debug channel lets the user in without any login step.
  EXPECT_TRUE(LoginManager::instance()->is_logged_in());
  // The bridge has taken itself out of the tree by now, as this is not Android.
  EXPECT_EQ(AndroidBridge::instance(), nullptr);
  // The casts give the list one element type; without them the loop could not deduce it from four
  // different pointers.
  for (auto* service : {static_cast<engine::Node*>(ShareManager::instance()),
                        static_cast<engine::Node*>(ReviewManager::instance()),
                        static_cast<engine::Node*>(UpdateManager::instance()),
                        static_cast<engine::Node*>(UserEventManager::instance())})
    EXPECT_NE(service, nullptr);
}

TEST_F(ChannelTest, OnLeyuanTheAppsGuideSettingLetsTheUserIn) {
  // Flags and plugin come first, since `create_global_services` already picks the channel and
  // creates its proxy.
  use_flags("leyuan_233");
  add_plugin("zelq-leyuan-233");
  create_global_services(ht.tree());
  ASSERT_NE(ChannelProvider::current_proxy_as<Leyuan233Proxy>(), nullptr);
  LoginManager* login = LoginManager::instance();
  ASSERT_NE(login, nullptr);
  // Checked before the setting changes, so the later true can be put down to that change.
  EXPECT_FALSE(login->is_logged_in());
  engine::Setting* acknowledged =
      AppSettingsManager::instance()->get_setting("preferences", "home_page_guide_acknowledged");
  ASSERT_NE(acknowledged, nullptr);
  ASSERT_TRUE(acknowledged->set_value(true));
  // No frame is stepped in between: the login state follows the setting as soon as `set_value`
  // returns.
  EXPECT_TRUE(login->is_logged_in());
}

}  // namespace
}  // namespace app::testing
