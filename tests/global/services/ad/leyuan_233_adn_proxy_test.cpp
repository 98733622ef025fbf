// The 233 Leyuan proxy: its calls and the verdict of a rewarded video.
#include <gtest/gtest.h>

#include "ad_test_fixture.h"
#include "global/services/ad/leyuan_233_adn_proxy.h"

namespace app::testing {
namespace {

using L = Leyuan233AdnProxy;

// Checks the calls of the 233 Leyuan proxy and how a run of reports becomes one bool for a
// rewarded video. The plugin is registered first, then `start_proxy` adds the node and calls
// `init()`, and a show then waits for reports carrying JSON text. A reward is remembered while the
// wait goes on, and closing or failing ends it. Without a usable plugin, or with the video
// disabled, the task is done at once with false.
class LeyuanProxyTest : public AdTest {
 protected:
  L* start_proxy() {
    L* proxy = add_node(std::make_unique<L>());
    proxy->init();
    return proxy;
  }
};

TEST_F(LeyuanProxyTest, InitKeysThePluginAndShowsNameTheUnit) {
  FakePlugin* plugin = add_plugin(L::PLUGIN_NAME);
  engine::LogCapture log;
  L* proxy = start_proxy();
  proxy->show_video_ad_async().detach();
  ASSERT_EQ(plugin->calls().size(), 2u);
  EXPECT_EQ(plugin->calls()[0].method, "initCm");
  EXPECT_EQ(plugin->calls()[0].args, Array{"ly-key-6e0a"});
  EXPECT_EQ(plugin->calls()[1].method, "showVideoAd");
  EXPECT_EQ(plugin->calls()[1].args, Array{kLeyuanUnit});
  // The unit comes out of JSON and must stay an integer on its way to the plugin, not become a
  // double or a text.
  EXPECT_TRUE(plugin->calls()[1].args[0].is_int());
  expect_no_secret_in(log);
}

TEST_F(LeyuanProxyTest, TheVerdictFollowsTheReports) {
  struct Case {
    const char* name;
    std::vector<Array> reports;
    int ends_at;
    bool verified;
    int errors;
  };
  // Only CLOSED and FAILED end the wait. In "rewarded before the failure" REWARDED arrives in step
  // 1 and FAILED in step 2, so the result is true although an error is logged.
  const Case cases[] = {
      {"rewarded, then closed", {ly(L::SHOWN), ly(L::REWARDED), ly(L::CLOSED)}, 3, true, 0},
      {"closed without a reward", {ly(L::SHOWN), ly(L::CLOSED)}, 2, false, 0},
      {"failed", {ly(L::FAILED, "no fill")}, 1, false, 1},
      {"rewarded before the failure", {ly(L::REWARDED), ly(L::FAILED)}, 2, true, 1},
      {"clicks and skips pass", {ly(L::CLICKED), ly(L::SKIPPED), ly(L::CLOSED)}, 3, false, 0},
      {"malformed reports pass with an error",
       {Array{"not json"}, Array{R"({"message": "no code"})"}, Array{}, Array{R"({"code": "205"})"},
        ly(L::CLOSED)},
       5,
       false,
       4},
  };
  FakePlugin* plugin = add_plugin(L::PLUGIN_NAME);
  L* proxy = start_proxy();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    plugin->on("showVideoAd", {}, reports(L::REWARD_VIDEO_CALLBACK, c.reports));
    engine::Task<bool> show = proxy->show_video_ad_async();
    EXPECT_EQ(frames_until_done(show, 8), c.ends_at);
    ASSERT_TRUE(show.done());
    EXPECT_EQ(show.result(), c.verified);
    EXPECT_EQ(int(log.errors().size()), c.errors);
    // Picks the "failed" row. The other row with one error ends in a FAILED report with the
    // message "m", so it does not match.
    if (c.errors == 1 && c.reports.back() == ly(L::FAILED, "no fill")) {
      EXPECT_TRUE(log.contains("Failed to load reward video ad: [201] no fill"));
    }
    // Steps past the reports of this row, because the proxy and its signal serve the next one too.
    ht.advance_frames(int(c.reports.size()));
  }
}

TEST_F(LeyuanProxyTest, WithoutThePluginAShowEndsAtOnceNotVerified) {
  for (const char* system : {"Android", "Linux"}) {
    SCOPED_TRACE(system);
    engine::os().set_name(system);
    // Here the plugin exists, so the system name alone keeps the proxy from using it.
    if (std::string(system) == "Linux") add_plugin(L::PLUGIN_NAME);  // never used off Android
    engine::LogCapture log;
    L* proxy = start_proxy();
    EXPECT_TRUE(log.contains(std::string("Failed to load plugin zelq-leyuan-233 on ") + system));
    engine::Task<bool> show = proxy->show_video_ad_async();
    ASSERT_TRUE(show.done());
    EXPECT_FALSE(show.result());
    ht.root()->remove_child(proxy);
  }
}

TEST_F(LeyuanProxyTest, ADisabledRewardedVideoMakesNoCall) {
  FakePlugin* plugin = add_plugin(L::PLUGIN_NAME);
  auto node = std::make_unique<L>();
  // Set before the node is added; the show ends even though `init()` was never called.
  node->reward_video_disabled = true;
  L* proxy = add_node(std::move(node));
  engine::Task<bool> show = proxy->show_video_ad_async();
  ASSERT_TRUE(show.done());
  EXPECT_FALSE(show.result());
  EXPECT_EQ(plugin->call_count("showVideoAd"), 0);
}

}  // namespace
}  // namespace app::testing
