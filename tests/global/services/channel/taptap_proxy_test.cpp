// The TapTap proxies over scripted plugins: start-up, the call sequences and argument orders, the
// reports they wait for, and what happens without the plugin.
#include <gtest/gtest.h>

#include "channel_test_fixture.h"
#include "engine/os/base64.h"
#include "global/services/channel/tap_share_options.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/channel/taptap_io/taptap_io_proxy.h"

namespace app::testing {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Task;
using engine::Variant;

// Shares one started channel between the tests below. Most of them call start_tap, script the
// plugin's answers, call the proxy, then step frames so that delayed reports arrive. A scripted
// report such as {3, "login_completed", args} gives the frames to wait, the signal's name and its
// arguments.
class TapTapProxyTest : public ChannelTest {
 protected:
  // The plugin and the proxy of the mainland channel, started.
  TapTapCnProxy* start_tap() {
    // The plugin has to be registered and its init scripted before start_channel, because the
    // proxy looks the plugin up and calls init while the channel starts.
    plugin = add_plugin("zelq-taptap-cn");
    plugin->on("init");
    return start_channel("taptap_cn")->proxy() ? ChannelProvider::current_proxy_as<TapTapCnProxy>()
                                               : nullptr;
  }
  // Not owned here: add_plugin moves the plugin into the registry of engine::os() and hands back a
  // plain pointer. It is null until start_tap runs.
  FakePlugin* plugin = nullptr;
};

TEST_F(TapTapProxyTest, StartsThePluginWithTheConfiguredClientAndNeverLogsIt) {
  // The capture opens before start_tap so that the lines written during start-up are among those
  // searched.
  engine::LogCapture log;
  TapTapCnProxy* tap = start_tap();
  ASSERT_NE(tap, nullptr);
  EXPECT_TRUE(tap->has_plugin());
  ASSERT_EQ(plugin->call_names(), std::vector<std::string>{"init"});
  // The order of the arguments matters as much as their values: client id first, then token, then
  // the flag.
  EXPECT_EQ(plugin->calls_of("init")[0], (Array{kClientId, kClientToken, false}));
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find(kClientId), std::string::npos) << line;
    EXPECT_EQ(line.find(kClientToken), std::string::npos) << line;
  }
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(TapTapProxyTest, TheInternationalTwinUsesItsOwnPlugin) {
  // Both plugins are registered, so picking the wrong one would leave a call on cn. The empty call
  // list at the end covers start-up as well as the review.
  FakePlugin* cn = add_plugin("zelq-taptap-cn");
  FakePlugin* io = add_plugin("zelq-taptap-io");
  io->on("init");
  io->on("openReview");
  start_channel("taptap_io");
  // The cast gives null if the provider picked another proxy type, so the assertion also checks
  // the choice made from the flag.
  auto* twin = dynamic_cast<TapTapIoProxy*>(ChannelProvider::current_proxy());
  ASSERT_NE(twin, nullptr);
  twin->open_review();
  EXPECT_EQ(io->call_names(), (std::vector<std::string>{"init", "openReview"}));
  EXPECT_TRUE(cn->calls().empty());
}

TEST_F(TapTapProxyTest, WithoutThePluginEveryOperationEndsAtOnceWithItsFailure) {
  engine::LogCapture log;
  start_channel("taptap_cn");
  auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>();
  ASSERT_NE(tap, nullptr);
  EXPECT_FALSE(tap->has_plugin());
  // The platform's name is asked for rather than written out, so the expected message holds
  // wherever the test runs.
  EXPECT_TRUE(log.contains("Failed to load plugin zelq-taptap-cn on " + engine::os().get_name()));

  Task<std::optional<TapUser>> login = tap->login_async();
  // No frame is stepped in this test, so a finished task here means it ended within the call
  // itself instead of waiting for a report that cannot come.
  ASSERT_TRUE(login.done());
  EXPECT_FALSE(login.result());
  Task<TapComplianceResult> compliance = tap->check_compliance_async(TapUser{});
  ASSERT_TRUE(compliance.done());
  EXPECT_EQ(compliance.result().code, TapComplianceResult::NONE);
  Task<> logout = tap->logout_async();
  EXPECT_TRUE(logout.done());
  EXPECT_FALSE(tap->get_current_tap_account());
  EXPECT_EQ(tap->get_age_range(), -1);
  EXPECT_TRUE(tap->get_remaining_time().is_null());
  // These three calls leave nothing to compare; the check is that they return without a plugin
  // behind them.
  tap->update();
  tap->open_review();
  tap->share(TapShareOptions{});
}

TEST_F(TapTapProxyTest, LoginWaitsForTheReportAndReadsTheAccount) {
  TapTapCnProxy* tap = start_tap();
  plugin->once("login", {}, {{3, "login_completed", Array{account_json("Ann", "open-1")}}});
  Task<std::optional<TapUser>> login = tap->login_async();
  // The plugin has been called before any frame passes: login_async sends the request at once and
  // only then waits.
  EXPECT_EQ(plugin->call_names().back(), "login");
  ht.advance_frames(2);
  EXPECT_FALSE(login.done());  // the report comes on the third frame
  ht.advance_frames(1);
  ASSERT_TRUE(login.done());
  ASSERT_TRUE(login.result());
  // account_json derives the last fields from the openid, so "open-1" yields the avatar open-1.jpg
  // and the unionid "union-open-1".
  EXPECT_EQ(*login.result(),
            (TapUser{"Ann", "https://avatar.invalid/open-1.jpg", "open-1", "union-open-1"}));
}

TEST_F(TapTapProxyTest, AnAccountTextWithoutEveryFieldIsNoUser) {
  TapTapCnProxy* tap = start_tap();
  // In order after the empty text: unionid missing, unionid a number instead of a text, an array
  // instead of an object, text that does not parse, and a null value.
  const Variant cases[] = {
      "",  // cancelled
      R"({"name": "Ann", "avatar": "a", "openid": "o"})",
      R"({"name": "Ann", "avatar": "a", "openid": "o", "unionid": 7})",
      R"(["Ann", "a", "o", "u"])",
      "{not json",
      Variant(),  // not a text at all
  };
  for (const Variant& text : cases) {
    SCOPED_TRACE(text.to_string());
    // A fresh capture for each case keeps the lines of earlier cases out of the search below.
    engine::LogCapture log;
    plugin->once("login", {}, {{1, "login_completed", Array{text}}});
    Task<std::optional<TapUser>> login = tap->login_async();
    ht.advance_frames(1);
    ASSERT_TRUE(login.done());
    EXPECT_FALSE(login.result());
    // Whatever is wrong with it, the account text itself never reaches the log.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("Ann"), std::string::npos);
  }
}

TEST_F(TapTapProxyTest, CurrentAccountComesFromTheCallsAnswer) {
  TapTapCnProxy* tap = start_tap();
  // Here the second argument of once is the call's direct return value, so no report is scripted
  // and no frame is stepped. Null and the empty text both mean that there is no account.
  plugin->once("getCurrentTapAccount", Variant());
  EXPECT_FALSE(tap->get_current_tap_account());
  plugin->once("getCurrentTapAccount", "");
  EXPECT_FALSE(tap->get_current_tap_account());
  plugin->once("getCurrentTapAccount", account_json("Bo", "open-2"));
  auto user = tap->get_current_tap_account();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->openid, "open-2");
}

TEST_F(TapTapProxyTest, ComplianceSendsTheUnionidAndReturnsTheReportedCode) {
  TapTapCnProxy* tap = start_tap();
  plugin->once("startCompliance", {},
               {{2, "compliance_completed", Array{1030, Dictionary{{"reason", "night"}}}}});
  TapUser user{"Ann", "https://avatar.invalid/a.jpg", "open-1", "union-1"};
  Task<TapComplianceResult> check = tap->check_compliance_async(user);
  ASSERT_EQ(plugin->calls_of("startCompliance").size(), 1u);
  // The user's openid and unionid differ, so sending the wrong one would show up here.
  EXPECT_EQ(plugin->calls_of("startCompliance")[0], Array{"union-1"});
  EXPECT_FALSE(check.done());
  ht.advance_frames(2);
  ASSERT_TRUE(check.done());
  EXPECT_EQ(check.result().code, TapComplianceResult::PERIOD_RESTRICT);
  EXPECT_EQ(check.result().extra.get("reason").as_string(), "night");

  // A report without a number is a failed check, not a crash.
  engine::LogCapture log;
  // "500" is a text, and it is not converted to a number: the result falls back to NONE and
  // exactly one error is logged.
  plugin->once("startCompliance", {}, {{1, "compliance_completed", Array{"500"}}});
  Task<TapComplianceResult> bad = tap->check_compliance_async(user);
  ht.advance_frames(1);
  ASSERT_TRUE(bad.done());
  EXPECT_EQ(bad.result().code, TapComplianceResult::NONE);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(TapTapProxyTest, LogoutEndsTheComplianceCheckBeforeLoggingOut) {
  TapTapCnProxy* tap = start_tap();
  // The report comes two frames after exitCompliance. After frame one only that call has been
  // made; in frame two the report arrives, logout is called and the task ends, with no report
  // awaited for logout itself.
  plugin->on("exitCompliance", {}, {{2, "compliance_completed", Array{1000, Dictionary{}}}});
  plugin->on("logout");
  // Drops the init call made at start-up, so that the lists compared below hold only what the
  // logout caused.
  plugin->clear_calls();
  Task<> logout = tap->logout_async();
  ht.advance_frames(1);
  EXPECT_EQ(plugin->call_names(), std::vector<std::string>{"exitCompliance"});
  EXPECT_FALSE(logout.done());
  ht.advance_frames(1);
  EXPECT_TRUE(logout.done());
  EXPECT_EQ(plugin->call_names(), (std::vector<std::string>{"exitCompliance", "logout"}));
}

TEST_F(TapTapProxyTest, PlainCallsPassTheirAnswersOn) {
  TapTapCnProxy* tap = start_tap();
  plugin->on("getAgeRange", 16);
  plugin->on("getRemainingTime", 3600);
  plugin->on("updateGame");
  plugin->on("openReview");
  plugin->clear_calls();
  EXPECT_EQ(tap->get_age_range(), 16);
  EXPECT_EQ(tap->get_remaining_time().as_int(), 3600);
  tap->update();
  tap->open_review();
  tap->log_event("game_page_entered", R"({"game":"g_2048"})");  // records nothing
  EXPECT_EQ(plugin->call_names(), (std::vector<std::string>{"getAgeRange", "getRemainingTime",
                                                            "updateGame", "openReview"}));
  // The single answer takes precedence over the standing 16 set with on. Being a text, "18" is
  // refused and gives -1, the same value as without a plugin.
  plugin->once("getAgeRange", "18");
  engine::LogCapture log;
  EXPECT_EQ(tap->get_age_range(), -1);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(TapTapProxyTest, SharePassesTheSixFieldsInOrderWithTheImagesAsOneJsonText) {
  TapTapCnProxy* tap = start_tap();
  plugin->on("share");
  // Neither hashtag nor failure link is set on the builder, so the two must come from the
  // configuration.
  TapShareOptions options = TapShareOptions::Builder()
                                .with_title("T")
                                .with_content("C")
                                .with_group("G")
                                .with_image("a", picture(3, 2))
                                .build();
  tap->share(options);
  auto calls = plugin->calls_of("share");
  ASSERT_EQ(calls.size(), 1u);
  // The order is title, content, hashtag, group, failure link, images. The hashtag sits between
  // content and group, and five of the six are plain texts that could be swapped unnoticed without
  // these checks.
  const Array& args = calls[0];
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0].as_string(), "T");
  EXPECT_EQ(args[1].as_string(), "C");
  EXPECT_EQ(args[2].as_string(), "tag-7");  // configured hashtag
  EXPECT_EQ(args[3].as_string(), "G");
  EXPECT_EQ(args[4].as_string(), "https://share.invalid/fail");  // configured failure link
  ASSERT_TRUE(args[5].is_string());
  // The sixth argument parses to an object from picture name to base64 PNG. Decoding it and
  // comparing the size, 3 x 2, checks the whole path without depending on the encoder's exact
  // bytes.
  Dictionary images = engine::parse_json_object(args[5].as_string());
  ASSERT_EQ(images.size(), 1u);
  auto png = engine::base64_decode(images.get("a").as_string());
  ASSERT_TRUE(png);
  engine::Image back = engine::Image::load_from_buffer(png->data(), png->size());
  EXPECT_EQ(back.get_size(), engine::Vector2i(3, 2));
}

TEST(TapShareOptionsTest, BuilderKeepsOnePicturePerNameAndTheConfiguredDefaults) {
  // This test does not use the ChannelTest fixture, so it sets the configuration itself, and does
  // so before the first TapShareOptions, whose hashtag and failure link are filled from it.
  engine::Dictionary config = engine::parse_json_object(config_json());
  engine::AppConfig::set_data(config);
  TapShareOptions defaults;
  EXPECT_EQ(defaults.title, "");
  EXPECT_EQ(defaults.hashtag, "tag-7");
  EXPECT_EQ(defaults.fail_url, "https://share.invalid/fail");
  EXPECT_EQ(defaults.images_json(), "{}");

  TapShareOptions built = TapShareOptions::Builder()
                              .with_image("x", picture(1, 1))
                              .with_image("y", picture(2, 2))
                              .with_image("x", picture(4, 5))
                              .with_hashtag("mine")
                              .with_fail_url("https://other.invalid/")
                              .build();
  EXPECT_EQ(built.hashtag, "mine");
  EXPECT_EQ(built.fail_url, "https://other.invalid/");
  // Three pictures under two names leave two entries: the 4 x 5 one replaces the 1 x 1 one under
  // "x", which is still found at index 0, ahead of "y".
  ASSERT_EQ(built.images.size(), 2u);
  EXPECT_EQ(built.images[0].first, "x");
  auto png = engine::base64_decode(built.images[0].second);
  ASSERT_TRUE(png);
  EXPECT_EQ(engine::Image::load_from_buffer(png->data(), png->size()).get_size(),
            engine::Vector2i(4, 5));  // only the second picture under "x"

  // An empty picture cannot be encoded: it is left out with an error.
  engine::LogCapture log;
  TapShareOptions without = TapShareOptions::Builder().with_image("e", engine::Image()).build();
  EXPECT_TRUE(without.images.empty());
  EXPECT_TRUE(log.contains("Failed to encode the shared picture e as PNG"));
}

}  // namespace
}  // namespace app::testing
