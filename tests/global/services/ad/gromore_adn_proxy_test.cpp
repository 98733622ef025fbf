// The GroMore proxy: its plugin calls, and which report ends which wait.
#include <gtest/gtest.h>

#include <functional>

#include "ad_test_fixture.h"
#include "global/services/ad/gromore_adn_proxy.h"

namespace app::testing {
namespace {

using G = GromoreAdnProxy;

// Runs a GroMore proxy against a scripted plugin and checks the calls it makes, the report that
// ends each wait, and its answers when the plugin, the platform or an ad kind is unavailable. A
// test scripts reports on a plugin method, starts a request and steps the headless tree, so the
// number of steps tells which report ended the task. Reports travel on one signal per ad kind and
// carry no request id, so a late report can reach a later wait. Tests that reuse a proxy therefore
// have to let old reports pass first. The plugin has to be registered before the proxy enters the
// tree.
class GromoreProxyTest : public AdTest {
 protected:
  // The base set-up resets the OS fake and its plugins, so the plugin is added after it.
  void SetUp() override {
    AdTest::SetUp();
    plugin = add_plugin(G::PLUGIN_NAME);
  }
  // `setup` runs before the node enters the tree, so flags such as `banner_disabled` are in place
  // from the start. The tree owns the returned proxy; the pointer is good until the node is
  // removed.
  G* start_proxy(std::function<void(G&)> setup = {}) {
    auto node = std::make_unique<G>();
    if (setup) setup(*node);
    G* proxy = add_node(std::move(node));
    proxy->init();
    // Drops the "init" call, so a test counts its own requests from zero.
    plugin->clear_calls();
    return proxy;
  }
  // Not owned: the plugin registry holds the object, so the pointer must not be used once the
  // plugin is removed or the OS fake is reset.
  FakePlugin* plugin = nullptr;
};

// Identifiers and banner size come from the fixture's configuration, the other values from the
// caller: `load_interstitial_video_async(2, false)` reaches the plugin as the configured id, then
// 2, then false.
TEST_F(GromoreProxyTest, EachOperationCallsThePluginWithItsArgumentsInOrder) {
  // The capture has to exist before the node is added, because the "found" line is already logged
  // when `add_node` returns.
  engine::LogCapture log;
  auto node = std::make_unique<G>();
  node->debug = true;
  G* proxy = add_node(std::move(node));
  EXPECT_TRUE(log.contains("Gromore adn found"));
  proxy->init();
  proxy->show_splash();
  // These two methods answer directly instead of through a report. The scripted true is the
  // plugin's own answer, since the proxy gives false when it has no plugin.
  plugin->on("closeBannerAd", true);
  plugin->on("shouldRequestPermissions", true);
  EXPECT_TRUE(proxy->close_banner());
  EXPECT_TRUE(proxy->should_request_permissions());
  // The waits are dropped; only the calls matter here.
  proxy->load_banner_async(true).detach();
  proxy->show_banner_async().detach();
  proxy->load_interstitial_video_async(2, false).detach();
  proxy->show_interstitial_video_async(1).detach();
  proxy->load_reward_video_async(1, true).detach();
  proxy->show_reward_video_async(2).detach();
  proxy->request_permissions_async().detach();

  // The record keeps the order of the calls, so a request added or moved above needs its entry at
  // the same place here.
  const std::vector<FakePlugin::Call> expected = {
      {"init", Array{"gm-app-7f1c", "gm-name-Zelq", true}},
      // The headless tree has no window: the design size stands in for it.
      {"showSplashAd", Array{"gm-splash-31aa", 720, 1280, 5000}},
      {"closeBannerAd", Array{}},
      {"shouldRequestPermissions", Array{}},
      {"loadBannerAd", Array{"gm-banner-52bd", 600, 90, true}},
      {"showBannerAd", Array{"gm-banner-52bd", 600, 90}},
      {"loadInterstitialVideoAd", Array{"gm-inter-93ce", 2, false}},
      {"showInterstitialVideoAd", Array{"gm-inter-93ce", 1}},
      {"loadRewardVideoAd", Array{"gm-reward-14df", 1, true}},
      {"showRewardVideoAd", Array{"gm-reward-14df", 2}},
      {"requestPermissions", Array{}},
  };
  // Stops the test on a different count, as the loop below indexes `calls()` by the length of
  // `expected`.
  ASSERT_EQ(plugin->calls().size(), expected.size())
      << ::testing::PrintToString(plugin->call_names());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].method);
    EXPECT_EQ(plugin->calls()[i].method, expected[i].method);
    EXPECT_EQ(plugin->calls()[i].args, expected[i].args);
  }
  // The capture ran with `debug` set, so lines logged in that mode are searched too.
  expect_no_secret_in(log);
}

// One request answered by a run of reports, one per frame.
struct WaitCase {
  const char* name;
  std::function<engine::Task<bool>(G&)> start;  // true or false: the result; void waits give true
  // The signal that carries the reports. A row may name the signal of another ad kind to show that
  // the wait ignores it.
  const char* signal;
  // Entry i arrives during step i + 1.
  std::vector<Array> reports;
  int ends_at;  // the report (1-based) that ends the wait; 0: none does
  // Compared only if the wait ended; in rows with `ends_at` 0 it has no effect.
  bool result;
  const char* error;  // the one error line expected, or null
};

// Lets waits without a result share a table with those that give a bool. True says only that the
// wait ended: "banner load error" expects true together with one error line.
engine::Task<bool> as_bool(engine::Task<> task) {
  co_await task;
  co_return true;
}

// Runs each row as one request on a shared proxy and compares the ending step, the result and the
// logged errors.
TEST_F(GromoreProxyTest, WhichReportEndsWhichWait) {
  const char* B = G::BANNER_CALLBACK;
  const char* I = G::INTERSTITIAL_VIDEO_CALLBACK;
  const char* R = G::REWARD_VIDEO_CALLBACK;
  // The flag decides how far a load waits. With false it ends at LOADED or CACHED; with true it
  // runs on, to SHOWN for a banner, CLOSED for an interstitial, and VERIFY_PASSED or CLOSED for a
  // rewarded video.
  auto load_banner = [](bool poc) {
    return [poc](G& g) { return as_bool(g.load_banner_async(poc)); };
  };
  auto show_banner = [](G& g) { return as_bool(g.show_banner_async()); };
  auto load_inter = [](bool poc) {
    return [poc](G& g) { return as_bool(g.load_interstitial_video_async(1, poc)); };
  };
  auto show_inter = [](G& g) { return as_bool(g.show_interstitial_video_async(1)); };
  auto load_reward = [](bool poc) {
    return [poc](G& g) { return g.load_reward_video_async(1, poc); };
  };
  auto show_reward = [](G& g) { return g.show_reward_video_async(1); };

  // Rewarded shows end at the first of VERIFY_PASSED, CLOSED and ERRORED, while VERIFY_FAILED does
  // not end them. In "reward show refused, then closed" the refusal arrives in step 2 and the wait
  // goes on to CLOSED in step 3, giving false. In "verified before the close" step 3 already gives
  // true, with CLOSED still to come in step 4.
  const WaitCase cases[] = {
      {"banner load ends at LOADED", load_banner(false), B, {gm(G::LOADED)}, 1, true, nullptr},
      {"banner load shown once cached",
       load_banner(true),
       B,
       {gm(G::LOADED), gm(G::CLICKED), gm(G::SHOWN)},
       3,
       true,
       nullptr},
      {"banner load error",
       load_banner(false),
       B,
       {gm(G::ERRORED, "no fill")},
       1,
       true,
       "Failed to load banner ad: [500] no fill"},
      {"banner show passes LOADED over",
       show_banner,
       B,
       {gm(G::LOADED), gm(G::SHOWN)},
       2,
       true,
       nullptr},
      {"banner show error",
       show_banner,
       B,
       {gm(G::ERRORED, "busy")},
       1,
       true,
       "Failed to show banner ad: [500] busy"},
      {"banner show ignores other kinds",
       show_banner,
       R,
       {gm(G::SHOWN), gm(G::ERRORED)},
       0,
       true,
       nullptr},
      {"interstitial load ends at CACHED", load_inter(false), I, {gm(G::CACHED)}, 1, true, nullptr},
      {"interstitial load runs on to CLOSED",
       load_inter(true),
       I,
       {gm(G::CACHED), gm(G::SHOWN), gm(G::COMPLETED), gm(G::CLOSED)},
       4,
       true,
       nullptr},
      {"interstitial show ends at CLOSED",
       show_inter,
       I,
       {gm(G::CACHED), gm(G::SHOWN), gm(G::SKIPPED), gm(G::CLOSED)},
       4,
       true,
       nullptr},
      {"interstitial show error",
       show_inter,
       I,
       {gm(G::ERRORED, "x")},
       1,
       true,
       "Failed to show interstitial video ad: [500] x"},
      {"reward load cached", load_reward(false), R, {gm(G::CACHED)}, 1, true, nullptr},
      {"reward load played: verified",
       load_reward(true),
       R,
       {gm(G::CACHED), gm(G::SHOWN), gm(G::VERIFY_PASSED)},
       3,
       true,
       nullptr},
      {"reward load played: closed",
       load_reward(true),
       R,
       {gm(G::CACHED), gm(G::CLOSED)},
       2,
       false,
       nullptr},
      {"reward load error",
       load_reward(false),
       R,
       {gm(G::ERRORED, "timeout")},
       1,
       false,
       "Failed to load reward video ad: [500] timeout"},
      {"reward show verified before the close",
       show_reward,
       R,
       {gm(G::SHOWN), gm(G::COMPLETED), gm(G::VERIFY_PASSED), gm(G::CLOSED)},
       3,
       true,
       nullptr},
      {"reward show refused, then closed",
       show_reward,
       R,
       {gm(G::SHOWN), gm(G::VERIFY_FAILED), gm(G::CLOSED)},
       3,
       false,
       nullptr},
      {"reward show skipped and closed",
       show_reward,
       R,
       {gm(G::CACHED), gm(G::CLICKED), gm(G::SKIPPED), gm(G::CLOSED)},
       4,
       false,
       nullptr},
      {"reward show error",
       show_reward,
       R,
       {gm(G::ERRORED, "no ad")},
       1,
       false,
       "Failed to show reward video ad: [500] no ad"},
      {"reward show ignores banner reports",
       show_reward,
       B,
       {gm(G::VERIFY_PASSED)},
       0,
       false,
       nullptr},
      // No wait lists the code 0: such a report is passed over like any other unlisted one.
      {"banner load passes code 0 over",
       load_banner(true),
       B,
       {gm(0), gm(G::SHOWN)},
       2,
       true,
       nullptr},
      {"banner show passes code 0 over", show_banner, B, {gm(0), gm(G::SHOWN)}, 2, true, nullptr},
      {"interstitial load passes code 0 over",
       load_inter(true),
       I,
       {gm(0), gm(G::CLOSED)},
       2,
       true,
       nullptr},
      {"interstitial show passes code 0 over",
       show_inter,
       I,
       {gm(0), gm(G::CLOSED)},
       2,
       true,
       nullptr},
      {"reward load passes code 0 over",
       load_reward(true),
       R,
       {gm(0), gm(G::VERIFY_PASSED)},
       2,
       true,
       nullptr},
      {"reward show passes code 0 over",
       show_reward,
       R,
       {gm(0), gm(G::VERIFY_PASSED)},
       2,
       true,
       nullptr},
  };
  // One proxy serves all rows, so a row must leave neither a pending wait nor an undelivered
  // report to the next.
  G* proxy = start_proxy();
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    plugin->clear_calls();
    // A new capture per row keeps the errors of earlier rows out of the count.
    engine::LogCapture log;
    // Whatever the call, the scripted reports follow it.
    plugin->on("loadBannerAd", {}, reports(c.signal, c.reports));
    plugin->on("showBannerAd", {}, reports(c.signal, c.reports));
    plugin->on("loadInterstitialVideoAd", {}, reports(c.signal, c.reports));
    plugin->on("showInterstitialVideoAd", {}, reports(c.signal, c.reports));
    plugin->on("loadRewardVideoAd", {}, reports(c.signal, c.reports));
    plugin->on("showRewardVideoAd", {}, reports(c.signal, c.reports));
    engine::Task<bool> task = c.start(*proxy);
    // The call is recorded before any frame is stepped: a request runs up to its first wait as
    // soon as it is started.
    EXPECT_EQ(plugin->calls().size(), 1u);
    // The limit lies past the last report. Two reports give a limit of 5, so a wait that none of
    // them ends is still checked after both have arrived, and yields -1.
    const int frames = frames_until_done(task, int(c.reports.size()) + 3);
    EXPECT_EQ(frames, c.ends_at == 0 ? -1 : c.ends_at);
    if (task.done()) {
      EXPECT_EQ(task.result(), c.result);
    } else {
      // A wait that no report ended would otherwise still be listening when the next row sends its
      // reports.
      task.cancel();
    }
    std::vector<std::string> errors = log.errors();
    if (c.error) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    } else {
      // The streamed text is evaluated only on failure, when there is at least one error, so
      // `errors[0]` does not read an empty list.
      EXPECT_TRUE(errors.empty()) << errors[0];
    }
    // A verified show ends in step 3 while its CLOSED is due in step 4. Without these steps that
    // CLOSED would end the next row's show too early.
    ht.advance_frames(int(c.reports.size()) + 1);  // let leftover reports pass
  }
}

// Waits are matched to reports by ad kind and code, not by the request that caused the report.
TEST_F(GromoreProxyTest, EveryPendingWaitOfAKindSeesEveryReport) {
  G* proxy = start_proxy();
  // A show ends at VERIFY_PASSED; a preload started right then ends on the show's CLOSED.
  plugin->on("showRewardVideoAd", {},
             reports(G::REWARD_VIDEO_CALLBACK, {gm(G::VERIFY_PASSED), gm(G::CLOSED)}));
  engine::Task<bool> show = proxy->show_reward_video_async(1);
  ASSERT_EQ(frames_until_done(show, 3), 1);
  EXPECT_TRUE(show.result());
  // This load has no scripted reports of its own. The show's CLOSED, due in the next step, reaches
  // it and ends it with false.
  engine::Task<bool> preload = proxy->load_reward_video_async(1, false);
  ASSERT_EQ(frames_until_done(preload, 3), 1);
  EXPECT_FALSE(preload.result());

  // One CACHED report ends both pending interstitial loads, whichever it answers.
  plugin->on("loadInterstitialVideoAd");
  // The `once` script serves the first load; the second falls back to the plain answer without
  // reports, so a single CACHED is sent for the two.
  plugin->once("loadInterstitialVideoAd", {},
               reports(G::INTERSTITIAL_VIDEO_CALLBACK, {gm(G::SHOWN), gm(G::CACHED)}));
  engine::Task<> first = proxy->load_interstitial_video_async(1, false);
  engine::Task<> second = proxy->load_interstitial_video_async(2, false);
  // Step 1 delivers SHOWN, which does not end a load; step 2 delivers CACHED.
  ht.advance_frames(1);
  EXPECT_FALSE(first.done());
  EXPECT_FALSE(second.done());
  ht.advance_frames(1);
  EXPECT_TRUE(first.done());
  EXPECT_TRUE(second.done());
}

// The announcement follows the report itself and does not depend on a wait being pending.
TEST_F(GromoreProxyTest, EveryShownBannerReportIsAnnounced) {
  G* proxy = start_proxy();
  int shown = 0;
  proxy->banner_shown.connect([&shown] { ++shown; });
  // A load that shows once cached, then a show: each SHOWN is announced once.
  plugin->on("loadBannerAd", {},
             reports(G::BANNER_CALLBACK, {gm(G::LOADED), gm(G::SHOWN), gm(G::CLICKED)}));
  proxy->load_banner_async(true).detach();
  // LOADED, SHOWN and CLICKED take steps 1 to 3, so four steps let the whole run pass and the
  // count stays at 1.
  ht.advance_frames(4);
  EXPECT_EQ(shown, 1);
  // No request precedes this report, yet it is announced. The interstitial report after it has the
  // same code on another signal and adds nothing, so the total is 2 and not 3.
  plugin->emit_later(G::BANNER_CALLBACK, gm(G::SHOWN));
  plugin->emit_later(G::INTERSTITIAL_VIDEO_CALLBACK, gm(G::SHOWN));
  ht.advance_frames(2);
  EXPECT_EQ(shown, 2);
}

TEST_F(GromoreProxyTest, ADisabledKindMakesNoCallAndEndsAtOnce) {
  struct Case {
    const char* name;
    std::function<void(G&)> disable;
    std::function<engine::Task<bool>(G&)> start;
  };
  const Case cases[] = {
      {"banner load", [](G& g) { g.banner_disabled = true; },
       [](G& g) { return as_bool(g.load_banner_async(false)); }},
      {"banner show", [](G& g) { g.banner_disabled = true; },
       [](G& g) { return as_bool(g.show_banner_async()); }},
      {"interstitial load", [](G& g) { g.interstitial_video_disabled = true; },
       [](G& g) { return as_bool(g.load_interstitial_video_async(1, false)); }},
      {"interstitial show", [](G& g) { g.interstitial_video_disabled = true; },
       [](G& g) { return as_bool(g.show_interstitial_video_async(1)); }},
      {"reward load", [](G& g) { g.reward_video_disabled = true; },
       [](G& g) { return g.load_reward_video_async(1, false); }},
      {"reward show", [](G& g) { g.reward_video_disabled = true; },
       [](G& g) { return g.show_reward_video_async(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is set through `setup`, before the node is added and initialised.
    G* proxy = start_proxy(c.disable);
    engine::Task<bool> task = c.start(*proxy);
    // Checked without stepping a frame: a disabled request must not wait for a report that cannot
    // come.
    ASSERT_TRUE(task.done());
    // Loads and shows of rewarded videos report false; the others have no result.
    if (std::string(c.name).rfind("reward", 0) == 0) {
      EXPECT_FALSE(task.result());
    }
    EXPECT_TRUE(plugin->calls().empty()) << plugin->calls()[0].method;
    // The next row starts with its own proxy, so flags set here do not carry over.
    ht.root()->remove_child(proxy);
  }
}

TEST_F(GromoreProxyTest, WithoutThePluginEverythingEndsAtOnceWithItsFailure) {
  // Removed before the proxy is added, which looks for it on entering the tree. The fixture's
  // `plugin` pointer must not be used from here on.
  engine::os().plugins().remove(G::PLUGIN_NAME);
  engine::LogCapture log;
  G* proxy = add_node(std::make_unique<G>());
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("Gromore adn is not available on Android"), std::string::npos);
  // On Android a proxy without its plugin stays in the tree and answers requests with failures; on
  // other systems it removes itself.
  EXPECT_TRUE(proxy->is_inside_tree());
  proxy->init();
  proxy->show_splash();
  EXPECT_FALSE(proxy->close_banner());
  EXPECT_FALSE(proxy->should_request_permissions());
  EXPECT_TRUE(proxy->load_banner_async(false).done());
  EXPECT_TRUE(proxy->show_banner_async().done());
  EXPECT_TRUE(proxy->load_interstitial_video_async(1, false).done());
  EXPECT_TRUE(proxy->show_interstitial_video_async(1).done());
  auto load = proxy->load_reward_video_async(1, false);
  auto show = proxy->show_reward_video_async(1);
  auto permissions = proxy->request_permissions_async();
  ASSERT_TRUE(load.done() && show.done() && permissions.done());
  EXPECT_FALSE(load.result());
  EXPECT_FALSE(show.result());
  // A null Variant marks the missing outcome, as this task has no bool to report failure with.
  EXPECT_TRUE(permissions.result().is_null());
}

TEST_F(GromoreProxyTest, OffAndroidTheProxyRemovesItself) {
  // The plugin is still registered, so the system name alone makes the proxy unavailable.
  engine::os().set_name("Linux");
  engine::LogCapture log;
  // The proxy deletes itself, so a raw pointer would dangle. The weak one reads null once the node
  // is gone.
  engine::Weak<G> proxy = add_node(std::make_unique<G>());
  EXPECT_TRUE(log.contains("Gromore adn is not available on Linux"));
  // Off Android the absence is a plain log line, while a missing plugin on Android is an error.
  EXPECT_TRUE(log.errors().empty());
  // The node lives until the next frame, so `init()` can still be called on it and must not reach
  // the plugin.
  proxy->init();
  ht.advance_frames(1);
  EXPECT_EQ(proxy.get(), nullptr);
  EXPECT_TRUE(plugin->calls().empty());
}

TEST_F(GromoreProxyTest, MalformedReportsArePassedOverWithAnError) {
  G* proxy = start_proxy();
  engine::LogCapture log;
  // The first three reports have no argument, a text code and a null code. Each logs one error and
  // leaves the wait pending; the text "304" is not converted to a number. The valid fourth report
  // ends the wait in step 4.
  plugin->on("showRewardVideoAd", {},
             reports(G::REWARD_VIDEO_CALLBACK, {Array{}, Array{"304", "text code"},
                                                Array{engine::Variant()}, gm(G::VERIFY_PASSED)}));
  engine::Task<bool> show = proxy->show_reward_video_async(1);
  EXPECT_EQ(frames_until_done(show, 6), 4);
  EXPECT_TRUE(show.result());
  EXPECT_EQ(log.errors().size(), 3u);
}

TEST_F(GromoreProxyTest, PermissionRequestGivesThePluginsOutcome) {
  G* proxy = start_proxy();
  // The outcome is scripted for frame 2, so the task ends after two steps and hands the report's
  // first argument on unchanged.
  plugin->on("requestPermissions", {}, {{2, G::PERMISSIONS_CALLBACK, Array{"granted"}}});
  engine::Task<engine::Variant> request = proxy->request_permissions_async();
  EXPECT_EQ(frames_until_done(request, 4), 2);
  EXPECT_EQ(request.result(), engine::Variant("granted"));
}

}  // namespace
}  // namespace app::testing
