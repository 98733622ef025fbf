// The ad service: start-up, banner refresh, interstitial interval, rewarded videos with and
// without a network, the ad pass and the permission request cache.
#include "global/services/ad/ad_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <functional>

#include "ad_test_fixture.h"
#include "engine/io/config_file.h"
#include "engine/ui/button.h"
#include "global/gui/loading_overlay.h"
#include "global/services/ad/ad_orientation.h"
#include "global/services/ad/ad_pass_prompt_overlay.h"
#include "global/services/ad/ad_permission_overlay.h"
#include "global/services/ad/gromore_adn_proxy.h"
#include "global/services/ad/leyuan_233_adn_proxy.h"
#include "global/services/app_settings_manager.h"
#include "global/services/channel/channel_provider.h"

namespace app::testing {
namespace {

using G = GromoreAdnProxy;

// The tests run the ad service against two fake plugins, with a wall clock and frames that they
// move by hand. The flag given to start() picks a channel from this table, and the channel's adn
// entry decides which network proxy the service makes. Scripted plugin reports then drive the
// tasks for banners, interstitials and rewarded videos, and the tests check the recorded calls,
// the loading cover and the stored settings. The last entry names a network that cannot be made.
constexpr const char* kChannels = R"([
    {"name": "leyuan_233", "proxy": "Leyuan233Proxy", "adn": "Leyuan233AdnProxy"},
    {"name": "taptap_cn", "proxy": "TapTapCnProxy", "adn": "GromoreAdnProxy"},
    {"name": "broken", "proxy": "DebugProxy", "adn": "res://ads/evil_adn.gd"}])";

// 2031-03-14 12:00:00 UTC.
constexpr double kNoon = 1931342400.0;

// start() brings up the supporting services once and then the ad service, while restart() replaces
// only the ad service. What a test finds after restart() therefore comes from the stored settings
// or the cache file, not from the old node's memory.
class AdManagerTest : public AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    // The 180 is the interstitial interval in seconds that get_interstitial_interval() returns.
    set_config(ad_config_json(kChannels, 180));
    engine::os().clock().set_time(kNoon);
    // Both plugins are present in every test, so a test can also show that the network not chosen
    // received no calls.
    gromore = add_plugin(G::PLUGIN_NAME);
    leyuan = add_plugin(Leyuan233AdnProxy::PLUGIN_NAME);
  }

  // The services the ad service needs, then the ad service itself on the channel `flag`.
  AdManager* start(const std::string& flag, std::function<void(AdManager&)> tune = {}) {
    engine::BuildFlags flags;
    flags.channel = flag;
    // The flags are set before the services are made, so that the channel is known when they
    // start.
    engine::os().set_build_flags(flags);
    if (!LoadingOverlay::instance()) add_node(std::make_unique<LoadingOverlay>());
    if (!AppSettingsManager::instance()) add_node(std::make_unique<AppSettingsManager>());
    // An existing provider is kept along with its channel. A test that changes the flag midway has
    // to remove the provider first.
    if (!ChannelProvider::instance()) add_node(std::make_unique<ChannelProvider>());
    return restart(std::move(tune));
  }
  // A new ad service (the other services stay), as on the next launch.
  AdManager* restart(std::function<void(AdManager&)> tune = {}) {
    // The old service leaves the tree before the new one enters, so two never run side by side.
    if (AdManager* old = AdManager::instance()) ht.root()->remove_child(old);
    auto node = std::make_unique<AdManager>();
    // The tuning is applied before the node joins the tree, because start-up already passes some
    // of it on, such as interstitial_video_disabled to the proxy.
    if (tune) tune(*node);
    return add_node(std::move(node));
  }
  // The result is dereferenced unchecked, so start() must have run and the key must exist in the
  // "ad" section.
  static engine::Setting& ad_setting(const char* key) {
    return *AppSettingsManager::instance()->get_setting("ad", key);
  }
  // Nodes queued for deletion are still children until they are freed, so they are left out;
  // otherwise an overlay that has just closed would be counted.
  template <typename T>
  static int count_children(AdManager* ads) {
    int n = 0;
    for (const auto& c : ads->children())
      if (dynamic_cast<T*>(c.get()) && !c->is_queued_for_deletion()) ++n;
    return n;
  }
  // Plays back a rewarded video and returns its verdict, or -1 when it has not ended by then.
  int reward_verdict(AdManager* ads, double seconds) {
    engine::Task<bool> video = ads->show_reward_video_async();
    ht.advance_seconds(seconds);
    if (!video.done()) {
      // Cancelling keeps an unfinished video from completing during a later step of the same test.
      video.cancel();
      return -1;
    }
    return video.result() ? 1 : 0;
  }

  // Valid only after start() has added the overlay.
  static bool covered() { return LoadingOverlay::instance()->is_visible(); }

  FakePlugin* gromore = nullptr;
  FakePlugin* leyuan = nullptr;
};

TEST_F(AdManagerTest, GromoreStartsUpShowsTheSplashAndPreloadsTwoSecondsLater) {
  // Capturing begins before start(), so the lines logged during start-up are checked as well.
  engine::LogCapture log;
  // Each count differs from the default, so the preload counts below show that the tuning was
  // used: 2 banners, 1 interstitial and 3 rewarded videos.
  AdManager* ads = start("taptap_cn", [](AdManager& a) {
    a.banner_cache_count = 2;
    a.interstitial_video_disabled = false;
    a.rewarded_cache_count = 3;
  });
  auto* proxy = dynamic_cast<G*>(ads->adn_proxy());
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(proxy->get_parent(), ads);
  EXPECT_FALSE(proxy->interstitial_video_disabled);
  // Start-up makes exactly these three calls in this order; nothing is loaded yet.
  EXPECT_EQ(gromore->call_names(),
            (std::vector<std::string>{"init", "showSplashAd", "shouldRequestPermissions"}));
  EXPECT_TRUE(ads->can_acquire_ad_pass());

  // The two steps bracket the delay: at 1.9 s there are still only the three start-up calls, at
  // 2.1 s the preloads have been made.
  ht.advance_seconds(1.9);
  EXPECT_EQ(gromore->calls().size(), 3u);
  ht.advance_seconds(0.2);
  EXPECT_EQ(gromore->call_count("loadBannerAd"), 2);
  EXPECT_EQ(gromore->call_count("loadInterstitialVideoAd"), 1);
  EXPECT_EQ(gromore->call_count("loadRewardVideoAd"), 3);
  EXPECT_EQ(gromore->calls_of("loadRewardVideoAd")[0],
            (Array{"gm-reward-14df", AdOrientation::PORTRAIT, false}));
  expect_no_secret_in(log);
}

// Without tuning, one banner and one rewarded video are preloaded, and the interstitial stays
// disabled.
TEST_F(AdManagerTest, TheDefaultTuningPreloadsNoInterstitial) {
  AdManager* ads = start("taptap_cn");
  EXPECT_TRUE(dynamic_cast<G*>(ads->adn_proxy())->interstitial_video_disabled);
  ht.advance_seconds(2.1);
  EXPECT_EQ(gromore->call_count("loadBannerAd"), 1);
  EXPECT_EQ(gromore->call_count("loadInterstitialVideoAd"), 0);
  EXPECT_EQ(gromore->call_count("loadRewardVideoAd"), 1);
}

TEST_F(AdManagerTest, WithoutANetworkEveryRewardedVideoIsWatchedAfterOneSecond) {
  struct Case {
    const char* name;
    const char* flag;
    const char* system;
  };
  // The first case has no channel flag. The others name a channel but run on Linux, where even a
  // channel with a plugin makes no use of it.
  const Case cases[] = {
      {"debug channel", "", "Android"},
      {"desktop build of the GroMore channel", "taptap_cn", "Linux"},
      {"desktop build of the 233 Leyuan channel", "leyuan_233", "Linux"},
      {"desktop build with an unknown network", "broken", "Linux"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::os().set_name(c.system);
    AdManager* ads = start(c.flag);
    ht.advance_seconds(2.5);  // past the preloads
    // The verdict is -1 because the video has not ended after 0.9 s. reward_verdict() then cancels
    // it, and the cover must go away with the cancelled task.
    EXPECT_EQ(reward_verdict(ads, 0.9), -1);
    EXPECT_FALSE(covered());
    // The cover stays up for the second the video "plays".
    engine::Task<bool> video = ads->show_reward_video_async();
    EXPECT_TRUE(covered());
    // 0.95 s and then 0.1 s more put the end of the video between the two checks, at about one
    // second.
    ht.advance_seconds(0.95);
    EXPECT_TRUE(covered());
    ASSERT_FALSE(video.done());
    ht.advance_seconds(0.1);
    ASSERT_TRUE(video.done());
    EXPECT_TRUE(video.result());
    EXPECT_FALSE(covered());
    // No other ad shows.
    ads->show_splash();
    ads->show_banner_async().detach();
    ads->show_interstitial_video_async().detach();
    // Twelve seconds are longer than the ten-second banner refresh, so a cycle started by mistake
    // would show up.
    ht.advance_seconds(12);
    EXPECT_FALSE(ads->can_acquire_ad_pass());
    EXPECT_FALSE(ads->is_banner_refreshing());
    EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 0);
    EXPECT_TRUE(gromore->calls().empty()) << gromore->calls()[0].method;
    EXPECT_TRUE(leyuan->calls().empty()) << leyuan->calls()[0].method;
    // Both nodes go so that the next case starts on its own channel; start() would otherwise keep
    // the provider of this one.
    ht.root()->remove_child(ads);
    ht.root()->remove_child(ChannelProvider::instance());
  }
}

// The same channel has its videos verified on Linux in the test above. Here the missing network
// must not count as a watched video, or the pass could be had for nothing.
TEST_F(AdManagerTest, AnUnknownNetworkOnAPhoneGrantsNothing) {
  engine::LogCapture log;
  AdManager* ads = start("broken");
  EXPECT_TRUE(log.contains("Failed to load adn proxy from res://ads/evil_adn.gd"));
  EXPECT_EQ(ads->adn_proxy(), nullptr);
  ht.advance_seconds(2.5);
  EXPECT_EQ(reward_verdict(ads, 0.1), 0);
  engine::Task<bool> pass = ads->acquire_ad_pass_async();
  // The pass task ends at once, with no frame in between, because there is no proxy to wait for.
  ASSERT_TRUE(pass.done());
  EXPECT_FALSE(pass.result());
  EXPECT_FALSE(ads->has_ad_pass());
}

TEST_F(AdManagerTest, GromoreRewardedVideoAndThePreloadThatFollows) {
  AdManager* ads = start("taptap_cn");
  ht.advance_seconds(2.5);
  // The calls of start-up and preloading are dropped, so that the indices below count from the
  // show.
  gromore->clear_calls();
  // The screen is turned after the portrait preload, so both calls below must read the orientation
  // anew.
  engine::os().set_screen_orientation(engine::ScreenOrientation::kLandscape);
  gromore->on("showRewardVideoAd", {},
              reports(G::REWARD_VIDEO_CALLBACK,
                      {gm(G::SHOWN), gm(G::COMPLETED), gm(G::VERIFY_PASSED), gm(G::CLOSED)}));
  engine::Task<bool> video = ads->show_reward_video_async();
  EXPECT_TRUE(covered());
  // The reports arrive one per frame, and VERIFY_PASSED is the third. The task ends with it and
  // does not wait for CLOSED.
  EXPECT_EQ(frames_until_done(video, 5), 3);
  EXPECT_TRUE(video.result());
  EXPECT_FALSE(covered());
  // The show uses up a loaded video, and exactly one load follows to replace it.
  ASSERT_EQ(gromore->calls().size(), 2u);
  EXPECT_EQ(gromore->calls()[0].args, (Array{"gm-reward-14df", AdOrientation::LANDSCAPE}));
  EXPECT_EQ(gromore->calls()[1].method, "loadRewardVideoAd");
  EXPECT_EQ(gromore->calls()[1].args, (Array{"gm-reward-14df", AdOrientation::LANDSCAPE, false}));

  // A refused reward is not verified.
  gromore->on("showRewardVideoAd", {},
              reports(G::REWARD_VIDEO_CALLBACK, {gm(G::VERIFY_FAILED), gm(G::CLOSED)}));
  EXPECT_EQ(reward_verdict(ads, 0.2), 0);
}

TEST_F(AdManagerTest, DisabledRewardedVideosAreNeverVerified) {
  AdManager* ads = start("taptap_cn", [](AdManager& a) { a.reward_video_disabled = true; });
  ht.advance_seconds(2.5);
  EXPECT_EQ(gromore->call_count("loadRewardVideoAd"), 0);
  engine::Task<bool> video = ads->show_reward_video_async();
  // A disabled video ends with false at once, without a call to the plugin or a frame of waiting.
  ASSERT_TRUE(video.done());
  EXPECT_FALSE(video.result());
  EXPECT_EQ(gromore->call_count("showRewardVideoAd"), 0);
}

TEST_F(AdManagerTest, LeyuanServesOnlyRewardedVideos) {
  AdManager* ads = start("leyuan_233");
  ASSERT_NE(dynamic_cast<Leyuan233AdnProxy*>(ads->adn_proxy()), nullptr);
  EXPECT_EQ(leyuan->call_names(), std::vector<std::string>{"initCm"});
  EXPECT_FALSE(ads->can_acquire_ad_pass());
  // The reports are scripted only after start-up, which for this network consists of a single
  // initCm call and no preloads.
  leyuan->on("showVideoAd", {},
             reports(Leyuan233AdnProxy::REWARD_VIDEO_CALLBACK,
                     {ly(Leyuan233AdnProxy::SHOWN), ly(Leyuan233AdnProxy::REWARDED),
                      ly(Leyuan233AdnProxy::CLOSED)}));
  EXPECT_EQ(reward_verdict(ads, 0.2), 1);
  ads->show_banner_async().detach();
  ads->show_interstitial_video_async().detach();
  // Long enough for a banner refresh to come round, had the ignored banner request started one.
  ht.advance_seconds(12);
  EXPECT_EQ(leyuan->call_names(), (std::vector<std::string>{"initCm", "showVideoAd"}));
  EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 0);
  EXPECT_TRUE(gromore->calls().empty());
}

TEST_F(AdManagerTest, TheInterstitialIsShownAtMostOncePerInterval) {
  // The interstitial is off by default, so it has to be enabled before the service starts.
  AdManager* ads = start("taptap_cn", [](AdManager& a) { a.interstitial_video_disabled = false; });
  ht.advance_seconds(2.5);
  gromore->clear_calls();
  gromore->on("showInterstitialVideoAd", {},
              reports(G::INTERSTITIAL_VIDEO_CALLBACK, {gm(G::SHOWN), gm(G::CLOSED)}));
  EXPECT_EQ(ads->get_interstitial_interval(), 180);

  // First pause: the video, stamped before it plays; then the preload and the pass offer.
  engine::Task<> first = ads->show_interstitial_video_async();
  // The stamp is still exactly noon although 2.5 s of frames have run: advance_seconds() moves the
  // tree, not this wall clock. Interval tests therefore have to call clock().advance() themselves.
  EXPECT_EQ(ad_setting("last_interstitial").get_value().as_int(), int64_t(kNoon));
  EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 0);
  EXPECT_TRUE(covered());
  // An interstitial ends with CLOSED, the second report, unlike a rewarded video, which ends with
  // its verdict.
  EXPECT_EQ(frames_until_done(first, 4), 2);
  EXPECT_FALSE(covered());
  EXPECT_EQ(gromore->call_names(),
            (std::vector<std::string>{"showInterstitialVideoAd", "loadInterstitialVideoAd"}));
  EXPECT_EQ(gromore->calls()[0].args, (Array{"gm-inter-93ce", AdOrientation::PORTRAIT}));
  EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 1);

  // Another pause within the interval: neither the video nor the offer.
  engine::os().clock().advance(179);
  // 179 of the 180 seconds have passed, so the task returns already finished.
  engine::Task<> second = ads->show_interstitial_video_async();
  EXPECT_TRUE(second.done());
  EXPECT_EQ(gromore->call_count("showInterstitialVideoAd"), 1);
  // The one overlay counted is the first offer, which is still open.
  EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 1);

  // The interval counts from the stored time, across launches.
  ads = restart([](AdManager& a) { a.interstitial_video_disabled = false; });
  engine::Task<> third = ads->show_interstitial_video_async();
  EXPECT_TRUE(third.done());
  // This makes exactly 180 seconds since the stamp. The interval is inclusive, so the next request
  // plays the video.
  engine::os().clock().advance(1);
  engine::Task<> fourth = ads->show_interstitial_video_async();
  EXPECT_FALSE(fourth.done());
  EXPECT_EQ(gromore->call_count("showInterstitialVideoAd"), 2);
}

// A disabled interstitial still takes its turn: the stamp is written and the offer appears, but
// the plugin gets no call. The later pause within the interval then adds no second offer.
TEST_F(AdManagerTest, WithTheDefaultTuningAPauseOffersThePassOncePerInterval) {
  AdManager* ads = start("taptap_cn");
  ht.advance_seconds(2.5);
  gromore->clear_calls();
  engine::Task<> pause = ads->show_interstitial_video_async();
  ASSERT_TRUE(pause.done());
  EXPECT_TRUE(gromore->calls().empty());
  EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 1);
  EXPECT_EQ(ad_setting("last_interstitial").get_value().as_int(), int64_t(kNoon));
  engine::os().clock().advance(60);
  EXPECT_TRUE(ads->show_interstitial_video_async().done());
  EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 1);
}

TEST_F(AdManagerTest, TheAdPassHoldsUntilTheUtcDateChanges) {
  AdManager* ads = start("taptap_cn");
  ht.advance_seconds(2.5);
  // Earned at 23:50 UTC.
  engine::os().clock().set_time(kNoon + 11 * 3600 + 50 * 60);
  gromore->on("showRewardVideoAd", {},
              reports(G::REWARD_VIDEO_CALLBACK, {gm(G::VERIFY_PASSED), gm(G::CLOSED)}));
  // A banner is requested first, so that earning the pass has something to close.
  ads->show_banner_async().detach();
  engine::Task<bool> pass = ads->acquire_ad_pass_async();
  // VERIFY_PASSED is the first report here, so one frame is enough.
  EXPECT_EQ(frames_until_done(pass, 4), 1);
  EXPECT_TRUE(pass.result());
  EXPECT_TRUE(ads->has_ad_pass());
  // 11 h 50 min are 39600 + 3000 = 42600 seconds after noon.
  EXPECT_EQ(ad_setting("last_ad_pass").get_value().as_int(), int64_t(kNoon) + 42600);
  EXPECT_EQ(gromore->call_count("closeBannerAd"), 1);
  EXPECT_FALSE(ads->is_banner_refreshing());

  // While it holds: no video to earn it again, no splash, banner or interstitial; rewarded
  // videos still play.
  gromore->clear_calls();
  engine::Task<bool> again = ads->acquire_ad_pass_async();
  // A held pass is answered with true at once; the list of calls checked below stays empty.
  ASSERT_TRUE(again.done());
  EXPECT_TRUE(again.result());
  ads->show_splash();
  ads->show_banner_async().detach();
  ads->show_interstitial_video_async().detach();
  ht.advance_seconds(11);
  EXPECT_TRUE(gromore->calls().empty()) << gromore->calls()[0].method;
  EXPECT_EQ(count_children<AdPassPromptOverlay>(ads), 0);
  // The pass removes the ads that show by themselves, not the videos that a player asks for to
  // earn a reward.
  EXPECT_EQ(reward_verdict(ads, 0.2), 1);
  // A new launch the same day skips the splash.
  gromore->clear_calls();
  restart();
  EXPECT_EQ(gromore->call_count("showSplashAd"), 0);
  // The network is still initialised under a pass, since rewarded videos need it.
  EXPECT_EQ(gromore->call_count("init"), 1);

  // Ten minutes later it is another UTC day.
  engine::os().clock().advance(600);
  // 23:50 plus 600 seconds is exactly midnight UTC, the first moment at which the pass no longer
  // holds.
  EXPECT_FALSE(AdManager::instance()->has_ad_pass());
  restart();
  EXPECT_EQ(gromore->call_count("showSplashAd"), 1);
}

TEST_F(AdManagerTest, TheAdPassFollowsTheUtcDateNotTheLocalOne) {
  // With an offset of eight hours, local midnight falls at 16:00 UTC, so the two dates change at
  // different times.
  engine::os().clock().set_utc_offset_minutes(8 * 60);
  AdManager* ads = start("taptap_cn");
  const double midnight = kNoon + 12 * 3600;  // 2031-03-15 00:00 UTC, 08:00 local
  struct Case {
    double earned, now;
    bool holds;
  } cases[] = {
      {midnight - 600, midnight - 300, true},   // 23:50 and 23:55 UTC
      {midnight - 600, midnight, false},        // the UTC date changes, the local one does not
      {midnight - 600, midnight + 600, false},  // 00:10 UTC, the same local date as earned
      {midnight - 8 * 3600 - 600, midnight - 8 * 3600 + 600, true},  // local midnight between
      {midnight + 60, midnight + 86340, true},                       // 00:01 and 23:59 UTC
  };
  // The rows show that age does not decide: the last pass still holds after 86280 seconds, nearly
  // a day, while the second has lapsed after 600. In the fourth, 15:50 to 16:10 UTC crosses local
  // midnight only, so the pass holds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now - c.earned);
    // The setting is written directly, with no video and no restart, so has_ad_pass() must work
    // out its answer from the stored time and the clock at each call.
    ad_setting("last_ad_pass").set_value(int64_t(c.earned));
    engine::os().clock().set_time(c.now);
    EXPECT_EQ(ads->has_ad_pass(), c.holds);
  }
  // Failed EXPECT checks do not end a test, so the offset is also released when a row fails.
  engine::os().clock().release_utc_offset();
}

TEST_F(AdManagerTest, ANotVerifiedPassLeavesEverythingAsItWas) {
  AdManager* ads = start("taptap_cn");
  gromore->on("showRewardVideoAd", {},
              reports(G::REWARD_VIDEO_CALLBACK, {gm(G::ERRORED, "no fill")}));
  engine::Task<bool> pass = ads->acquire_ad_pass_async();
  EXPECT_TRUE(covered());
  // ERRORED ends the task just as a verdict does, so a video that fails to play does not leave the
  // cover up.
  EXPECT_EQ(frames_until_done(pass, 3), 1);
  EXPECT_FALSE(pass.result());
  EXPECT_FALSE(covered());  // whatever the outcome
  EXPECT_FALSE(ads->has_ad_pass());
  // The stored time stays at 0, meaning that no pass was ever earned.
  EXPECT_EQ(ad_setting("last_ad_pass").get_value().as_int(), 0);
}

TEST_F(AdManagerTest, TheBannerIsRefreshedEveryTenSecondsUntilClosed) {
  AdManager* ads = start("taptap_cn");
  ht.advance_seconds(2.5);
  gromore->clear_calls();
  // The script answers every showBannerAd call, so the refreshes below report SHOWN as well.
  gromore->on("showBannerAd", {}, reports(G::BANNER_CALLBACK, {gm(G::SHOWN)}));
  int shown = 0;
  ads->banner_shown.connect([&shown] { ++shown; });

  engine::Task<> banner = ads->show_banner_async();
  // The refresh begins only once the show has ended, not with the request.
  EXPECT_FALSE(ads->is_banner_refreshing());
  EXPECT_EQ(frames_until_done(banner, 3), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(ads->is_banner_refreshing());
  // The next banner is loaded right after the current one is shown, ready for the refresh.
  EXPECT_EQ(gromore->call_names(), (std::vector<std::string>{"showBannerAd", "loadBannerAd"}));
  EXPECT_EQ(gromore->calls()[0].args, (Array{"gm-banner-52bd", 600, 90}));

  // The refresh runs on the pause screen.
  ht.tree().set_paused(true);
  ht.advance_seconds(9.8);
  EXPECT_EQ(gromore->call_count("showBannerAd"), 1);
  // 10.2 s have now passed since the banner was shown. One refresh closes the old banner and shows
  // the next.
  ht.advance_seconds(0.4);
  EXPECT_EQ(gromore->call_count("closeBannerAd"), 1);
  EXPECT_EQ(gromore->call_count("showBannerAd"), 2);
  ht.advance_seconds(10);
  EXPECT_EQ(gromore->call_count("showBannerAd"), 3);
  EXPECT_EQ(shown, 3);

  ads->close_banner();
  EXPECT_FALSE(ads->is_banner_refreshing());
  ht.advance_seconds(30);
  EXPECT_EQ(gromore->call_count("showBannerAd"), 3);
  // Two closes came from the two refreshes and one from close_banner(); none followed in the 30
  // seconds after.
  EXPECT_EQ(gromore->call_count("closeBannerAd"), 3);
}

TEST_F(AdManagerTest, ABannerClosedWhileItsShowIsPendingNeverRefreshes) {
  AdManager* ads = start("taptap_cn");
  ht.advance_seconds(2.5);
  gromore->clear_calls();
  gromore->on("showBannerAd", {}, reports(G::BANNER_CALLBACK, {gm(G::LOADED), gm(G::SHOWN)}));
  engine::Task<> banner = ads->show_banner_async();
  // One frame delivers LOADED only. SHOWN is still to come, so the close falls in the middle of
  // the show.
  ht.advance_frames(1);
  ads->close_banner();
  // The task may be either finished or no longer valid; it just must not be pending still.
  EXPECT_FALSE(banner.valid() && !banner.done());  // the cycle ended with the close
  ht.advance_seconds(30);
  EXPECT_FALSE(ads->is_banner_refreshing());
  // No loadBannerAd either: the steps that follow a finished show must not run after the close.
  EXPECT_EQ(gromore->call_names(), (std::vector<std::string>{"showBannerAd", "closeBannerAd"}));
}

TEST_F(AdManagerTest, AFailedBannerStillRefreshes) {
  AdManager* ads = start("taptap_cn");
  ht.advance_seconds(2.5);
  gromore->on("showBannerAd", {}, reports(G::BANNER_CALLBACK, {gm(G::ERRORED, "no fill")}));
  engine::LogCapture log;
  ads->show_banner_async().detach();
  ht.advance_frames(2);
  EXPECT_TRUE(log.contains("Failed to show banner ad: [500] no fill"));
  // A failure must not end the cycle, or one missing ad would mean no banners until the next
  // request.
  EXPECT_TRUE(ads->is_banner_refreshing());
}

// The permission request, on Android with GroMore when the plugin asks for it.
class AdPermissionTest : public AdManagerTest {
 protected:
  // The base SetUp() creates the plugin, so its answer can be scripted only afterwards, and it has
  // to be in place before start() asks.
  void SetUp() override {
    AdManagerTest::SetUp();
    gromore->on("shouldRequestPermissions", true);
  }
  // The results tell the states apart: -1 when no file can be loaded, -2 when the file lacks the
  // entry, 0 when the cache was made but nothing requested yet, otherwise the time of the request.
  static double cached_time() {
    engine::ConfigFile cache;
    if (cache.load(AdManager::PERMISSION_CACHE_PATH) != engine::Error::kOk) return -1;
    return cache.get_value("android", "last_requested", -2).as_float();
  }
  // A confirmed notice may still be a child until it is freed, so one queued for deletion counts
  // as gone.
  AdPermissionOverlay* notice(AdManager* ads) {
    for (const auto& c : ads->children())
      if (auto* o = dynamic_cast<AdPermissionOverlay*>(c.get()))
        if (!o->is_queued_for_deletion()) return o;
    return nullptr;
  }
};

TEST_F(AdPermissionTest, AskedOnTheFirstStartThenNotForFortyEightHours) {
  AdManager* ads = start("taptap_cn");
  // The cache is made with 0 and the notice comes up; the preloads wait for it.
  EXPECT_EQ(cached_time(), 0.0);
  AdPermissionOverlay* overlay = notice(ads);
  ASSERT_NE(overlay, nullptr);
  // Three seconds are past the usual two-second delay, so the missing preload shows that it waits
  // for the answer.
  ht.advance_seconds(3);
  EXPECT_EQ(gromore->call_count("loadBannerAd"), 0);
  EXPECT_EQ(gromore->call_count("requestPermissions"), 0);

  // The quarter second checks that the cache keeps fractions of a second. It also differs from the
  // start time, so the stored value must be taken at confirmation.
  engine::os().clock().set_time(kNoon + 0.25);
  overlay->_confirm_button->press();
  ht.advance_frames(1);
  EXPECT_EQ(notice(ads), nullptr);
  EXPECT_EQ(gromore->call_count("requestPermissions"), 1);
  EXPECT_DOUBLE_EQ(cached_time(), kNoon + 0.25);
  // The two-second delay is counted from the confirmation, not from the launch.
  ht.advance_seconds(2.1);
  EXPECT_EQ(gromore->call_count("loadBannerAd"), 1);

  // Launches within 48 hours ask nothing.
  engine::os().clock().set_time(kNoon + 0.25 + 48 * 3600 - 1);
  ads = restart();
  EXPECT_EQ(notice(ads), nullptr);
  ht.advance_seconds(2.1);
  // The count runs on from the first launch: one banner preload for each of the two, this time
  // without waiting for a notice.
  EXPECT_EQ(gromore->call_count("loadBannerAd"), 2);
  EXPECT_EQ(gromore->call_count("requestPermissions"), 1);

  // Afterwards the notice comes up again.
  engine::os().clock().advance(1);
  // Exactly 48 hours have now passed since the request, and that is already enough to ask again.
  ads = restart();
  EXPECT_NE(notice(ads), nullptr);
}

TEST_F(AdPermissionTest, OnlyWhenThePluginAsksForIt) {
  // This replaces the answer scripted in SetUp(), and start() reads it.
  gromore->on("shouldRequestPermissions", false);
  AdManager* ads = start("taptap_cn");
  EXPECT_EQ(notice(ads), nullptr);
  EXPECT_EQ(cached_time(), -1);  // no file made
}

TEST_F(AdPermissionTest, AnUnreadableCacheCountsAsNeverAsked) {
  // The section header is never closed, so the file cannot be parsed. The temporary stream is
  // closed at the end of the statement, so the content is on disk before start() reads it.
  std::ofstream(dir.file("permission_request.cache")) << "[android\nlast_requested=\x01\x02";
  engine::LogCapture log;
  AdManager* ads = start("taptap_cn");
  int lines = 0;  // the fake plugin adds lines of its own
  for (const std::string& e : log.errors())
    if (e.find("permission_request.cache") != std::string::npos) {
      ++lines;
      EXPECT_NE(e.find("moved to user://permission_request.cache.bad"), std::string::npos) << e;
    }
  // Exactly one error names the cache, and it tells where the file was moved.
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(std::filesystem::exists(dir.file("permission_request.cache.bad")));
  AdPermissionOverlay* overlay = notice(ads);
  ASSERT_NE(overlay, nullptr);
  overlay->confirm();
  ht.advance_frames(1);
  // Confirming writes a fresh, readable cache in place of the one that was moved away.
  EXPECT_DOUBLE_EQ(cached_time(), kNoon);
}

TEST_F(AdPermissionTest, NeverOffAndroid) {
  // The plugin still answers true here, so it is the platform name alone that keeps the notice
  // away and the cache file from being made.
  engine::os().set_name("Linux");
  AdManager* ads = start("taptap_cn");
  EXPECT_EQ(notice(ads), nullptr);
  EXPECT_EQ(cached_time(), -1);
}

}  // namespace
}  // namespace app::testing
