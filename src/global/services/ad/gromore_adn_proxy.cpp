/*
 * Turns requests for ads into calls on the Android plugin and turns the plugin's callback signals
 * into results that can be awaited. Entering the tree finds the plugin and subscribes to banner
 * reports; init then reads the ad identifiers and passes the app's id and name on. Loads and shows
 * share one pattern: check the kind's switch and the plugin, make the call, then let
 * _wait_report_async filter that kind's signal until an ending code arrives. The plugin is held
 * weakly, so methods look it up afresh before using it.
 */
#include "global/services/ad/gromore_adn_proxy.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "global/services/ad/ad_screen.h"

namespace app {

namespace {

// The code and message of a report; false for a report without a numeric code.
bool read_report(const engine::Array& args, int& code, std::string& message) {
  // On false, code and message keep their former values, so a caller must check the result before
  // using them.
  if (args.empty() || !args[0].is_number()) return false;
  code = int(args[0].as_int());
  // A message that is not a string is converted to text, and a report with only a code gives an
  // empty message.
  message = args.size() > 1 ? (args[1].is_string() ? args[1].as_string() : args[1].to_string())
                            : std::string();
  return true;
}

bool ends_on(const std::vector<int>& ends, int code) {
  return std::find(ends.begin(), ends.end(), code) != ends.end();
}

}  // namespace

void GromoreAdnProxy::_enter_tree() {
  if (_started) return;
  // Set before the lookup, so entering the tree again neither repeats the search nor logs again,
  // even when the first attempt found nothing.
  _started = true;
  engine::OS& os = engine::os();
  if (!os.is_android()) {
    engine::log_info("Gromore adn is not available on %s", os.get_name());
    queue_free();
    return;
  }
  engine::Plugin* found = os.get_plugin(PLUGIN_NAME);
  if (!found) {
    engine::log_error("Gromore adn is not available on %s", os.get_name());
    // Unlike the off-Android case, the node stays in the tree with a null plugin, which the other
    // methods check for.
    return;
  }
  _plugin = found;
  engine::log_info("Gromore adn found");
  if (!_subscribed) {
    _subscribed = true;
    // This listener lives apart from the waits, so banner_shown is sent even when no load or show
    // is pending. A second connection would send it twice for one report.
    found->signal(BANNER_CALLBACK).connect(this, [this](const engine::Array& report) {
      _on_banner_callback(report);
    });
  }
}

void GromoreAdnProxy::_on_banner_callback(const engine::Array& report) {
  int code = 0;
  std::string message;
  if (read_report(report, code, message) && code == SHOWN) banner_shown.emit();
}

// The coroutine owns its copy of ends, since the list must outlive each suspension. Only the
// pointer of signal_name is kept, so callers must pass text that lasts as long as the wait, as the
// class constants do.
engine::Task<GromoreAdnProxy::Report> GromoreAdnProxy::_wait_report_async(const char* signal_name,
                                                                          Ends ends) {
  Report report;
  for (;;) {
    // Looked up on each round, because the plugin may have gone while the wait was suspended.
    engine::Plugin* plugin = _live_plugin();
    if (!plugin) {
      // A lost plugin is reported as ERRORED, so callers handle it in the same branch as a failed
      // ad.
      report.code = ERRORED;
      report.message = "plugin gone";
      co_return report;
    }
    engine::Array args = co_await plugin->signal(signal_name);
    if (!read_report(args, report.code, report.message)) {
      engine::log_error("Ignored a malformed %s report: %s", signal_name,
                        engine::Variant(args).to_string());
      continue;
    }
    if (ends_on(ends, report.code)) co_return report;
  }
}

bool GromoreAdnProxy::should_request_permissions() {
  engine::Plugin* plugin = _live_plugin();
  if (!plugin) return false;
  return plugin->call("shouldRequestPermissions").as_bool();
}

engine::Task<engine::Variant> GromoreAdnProxy::request_permissions_async() {
  engine::Plugin* plugin = _live_plugin();
  if (!plugin) co_return engine::Variant();
  plugin->call("requestPermissions");
  // The first report ends this wait, whatever it holds; an empty one gives a null Variant.
  engine::Array outcome = co_await plugin->signal(PERMISSIONS_CALLBACK);
  co_return outcome.empty() ? engine::Variant() : outcome[0];
}

// Must run after the proxy has entered the tree, or there is no plugin to initialise, and before
// any load or show, which would otherwise send empty identifiers and a banner size of 0 by 0. The
// values are read before the platform check, so they are filled in off Android too.
void GromoreAdnProxy::init() {
  using engine::AppConfig;
  _app_id = AppConfig::get_string("gromore.android.app_id");
  _app_name = AppConfig::get_string("gromore.android.app_name");
  _splash_id = AppConfig::get_string("gromore.android.splash_id");
  _banner_id = AppConfig::get_string("gromore.android.banner_id");
  _banner_width = AppConfig::get_int("gromore.android.banner_width");
  _banner_height = AppConfig::get_int("gromore.android.banner_height");
  _interstitial_video_id = AppConfig::get_string("gromore.android.interstitial_video_id");
  _reward_video_id = AppConfig::get_string("gromore.android.reward_video_id");
  if (!engine::os().is_android()) {
    engine::log_info("Gromore adn is not available on %s", engine::os().get_name());
    return;
  }
  if (engine::Plugin* plugin = _live_plugin()) plugin->call("init", _app_id, _app_name, debug);
}

// Starts the splash and returns at once; no report is awaited.
void GromoreAdnProxy::show_splash() {
  engine::Plugin* plugin = _live_plugin();
  if (!plugin) return;
  engine::Vector2i size = ad_window_pixel_size(get_tree());
  plugin->call("showSplashAd", _splash_id, size.x, size.y, SPLASH_TIMEOUT);
}

engine::Task<> GromoreAdnProxy::load_banner_async(bool play_on_cached) {
  engine::Plugin* plugin = _live_plugin();
  if (banner_disabled || !plugin) co_return;
  plugin->call("loadBannerAd", _banner_id, _banner_width, _banner_height, play_on_cached);
  Ends ends{ERRORED, SHOWN};
  // LOADED ends the wait only when the banner is not to play by itself. With play_on_cached true,
  // reports 200 then 300 end it at 300; with false, at 200.
  if (!play_on_cached) ends.push_back(LOADED);
  Report r = co_await _wait_report_async(BANNER_CALLBACK, std::move(ends));
  if (r.code == ERRORED)
    engine::log_error("Failed to load banner ad: [%s] %s", std::to_string(r.code), r.message);
}

engine::Task<> GromoreAdnProxy::show_banner_async() {
  engine::Plugin* plugin = _live_plugin();
  if (banner_disabled || !plugin) co_return;
  plugin->call("showBannerAd", _banner_id, _banner_width, _banner_height);
  Ends ends{ERRORED, SHOWN};
  Report r = co_await _wait_report_async(BANNER_CALLBACK, std::move(ends));
  if (r.code == ERRORED)
    engine::log_error("Failed to show banner ad: [%s] %s", std::to_string(r.code), r.message);
}

// Does not look at banner_disabled; the result is the plugin's own answer, or false without a
// plugin.
bool GromoreAdnProxy::close_banner() {
  engine::Plugin* plugin = _live_plugin();
  if (!plugin) return false;
  return plugin->call("closeBannerAd").as_bool();
}

engine::Task<> GromoreAdnProxy::load_interstitial_video_async(int orientation,
                                                              bool play_on_cached) {
  engine::Plugin* plugin = _live_plugin();
  if (interstitial_video_disabled || !plugin) co_return;
  plugin->call("loadInterstitialVideoAd", _interstitial_video_id, orientation, play_on_cached);
  Ends ends{ERRORED, CLOSED};
  // Without automatic play the wait ends at CACHED (201). With it, 201 and 300 are passed over and
  // the wait lasts until CLOSED (302) or ERRORED (500).
  if (!play_on_cached) ends.push_back(CACHED);
  Report r = co_await _wait_report_async(INTERSTITIAL_VIDEO_CALLBACK, std::move(ends));
  if (r.code == ERRORED)
    engine::log_error("Failed to load interstitial video ad: [%s] %s", std::to_string(r.code),
                      r.message);
}

engine::Task<> GromoreAdnProxy::show_interstitial_video_async(int orientation) {
  engine::Plugin* plugin = _live_plugin();
  if (interstitial_video_disabled || !plugin) co_return;
  plugin->call("showInterstitialVideoAd", _interstitial_video_id, orientation);
  Ends ends{ERRORED, CLOSED};
  Report r = co_await _wait_report_async(INTERSTITIAL_VIDEO_CALLBACK, std::move(ends));
  if (r.code == ERRORED)
    engine::log_error("Failed to show interstitial video ad: [%s] %s", std::to_string(r.code),
                      r.message);
}

engine::Task<bool> GromoreAdnProxy::load_reward_video_async(int orientation, bool play_on_cached) {
  engine::Plugin* plugin = _live_plugin();
  if (reward_video_disabled || !plugin) co_return false;
  plugin->call("loadRewardVideoAd", _reward_video_id, orientation, play_on_cached);
  // VERIFY_FAILED is not an end: the wait goes on to a later code, so 305 followed by 302 ends at
  // CLOSED and gives false.
  Ends ends{ERRORED, CLOSED, VERIFY_PASSED};
  if (!play_on_cached) ends.push_back(CACHED);
  Report r = co_await _wait_report_async(REWARD_VIDEO_CALLBACK, std::move(ends));
  if (r.code == ERRORED)
    engine::log_error("Failed to load reward video ad: [%s] %s", std::to_string(r.code), r.message);
  // CACHED can be the final code only when play_on_cached is false, so true means "ready" in that
  // case and "reward verified" in the other.
  co_return r.code == VERIFY_PASSED || r.code == CACHED;
}

engine::Task<bool> GromoreAdnProxy::show_reward_video_async(int orientation) {
  engine::Plugin* plugin = _live_plugin();
  if (reward_video_disabled || !plugin) co_return false;
  plugin->call("showRewardVideoAd", _reward_video_id, orientation);
  Ends ends{ERRORED, CLOSED, VERIFY_PASSED};
  Report r = co_await _wait_report_async(REWARD_VIDEO_CALLBACK, std::move(ends));
  if (r.code == ERRORED)
    engine::log_error("Failed to show reward video ad: [%s] %s", std::to_string(r.code), r.message);
  // The reward is decided at the first ending code: 300 then 304 gives true without waiting for
  // 302, while 302 before any 304 gives false.
  co_return r.code == VERIFY_PASSED;
}

}  // namespace app
