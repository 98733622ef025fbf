#pragma once
// The one way the app shows ads: a splash at start, a banner refreshed every ten seconds while a
// game is paused, an interstitial at most once per configured interval, rewarded videos, and the
// ad pass (one rewarded video that removes the splash, banner and interstitials until the UTC
// date changes). On Android with GroMore it also asks for the network's permissions, at most
// once every 48 hours.
//
// The ad network is the channel entry's `adn`, made from a fixed registry of proxy classes. With
// no network (a channel without one, or any desktop build) every rewarded video counts as watched
// after a one-second wait; a configured network that cannot be made on a phone reports rewarded
// videos as not verified. All plugin traffic belongs to the proxies.
//
// Needs, when created: the app configuration, the settings service and ChannelProvider; the
// loading overlay when the first ad is shown.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/timer.h"
#include "global/autoload.h"

namespace app {

class GromoreAdnProxy;
class Leyuan233AdnProxy;

class AdManager : public engine::Node, public Autoload<AdManager> {
 public:
  static constexpr double BANNER_REFRESH_TIME = 10.0;
  static constexpr double PRELOAD_DELAY = 2.0;
  // How long a rewarded video "plays" without a network.
  static constexpr double NO_NETWORK_REWARD_TIME = 1.0;
  static constexpr double PERMISSION_REQUEST_INTERVAL = 48.0 * 60.0 * 60.0;
  static constexpr const char* PERMISSION_CACHE_PATH = "user://permission_request.cache";
  static constexpr const char* PERMISSION_CACHE_SECTION = "android";
  static constexpr const char* PERMISSION_CACHE_KEY = "last_requested";

  AdManager();
  ~AdManager() override;

  // Tuning, copied to the proxy when it is made: a disabled kind neither loads nor shows.
  bool banner_disabled = false;
  bool interstitial_video_disabled = true;
  bool reward_video_disabled = false;
  // Ads of each kind preloaded two seconds after start.
  int banner_cache_count = 1;
  int interstitial_cache_count = 1;
  int rewarded_cache_count = 1;

  // Re-sent whenever the network reports a banner on screen (game pages close it while their
  // game runs).
  engine::Signal<> banner_shown;

  // The ad network's proxy (a child), or null.
  engine::Node* adn_proxy() const;

  // Whether the reward was verified. Never suppressed by the ad pass.
  engine::Task<bool> show_reward_video_async();
  // On pause: at most once per interval, then the ad pass offer.
  engine::Task<> show_interstitial_video_async();
  // Shows the banner and keeps refreshing it every ten seconds until close_banner. The cycle
  // runs in its own scope: close_banner ends a show still waiting (and whatever awaits it).
  engine::Task<> show_banner_async();
  void close_banner();
  void show_splash();
  // Only GroMore offers the ad pass.
  bool can_acquire_ad_pass() const;
  // The pass was earned on today's UTC date.
  bool has_ad_pass() const;
  // True at once while the pass holds; else whether the rewarded video was verified.
  engine::Task<bool> acquire_ad_pass_async();

  bool is_banner_refreshing() const { return !_banner_timer->is_stopped(); }
  // The configured interval between interstitials, whole seconds.
  int64_t get_interstitial_interval() const { return _interstitial_interval; }

  // A new ad network proxy of a known class ("GromoreAdnProxy", "Leyuan233AdnProxy"); null for
  // any other name.
  static std::unique_ptr<engine::Node> create_adn_proxy(std::string_view class_name);

  void _ready() override;

 private:
  GromoreAdnProxy* _gromore() const;
  Leyuan233AdnProxy* _leyuan() const;
  // No network to ask: the channel names none, or this is not a phone.
  bool _grants_without_network() const;

  engine::Task<> _start_up_async();
  bool _permission_request_due();
  engine::Task<> _request_permissions_async();
  void _preload();
  engine::Task<> _banner_cycle_async();
  void _on_banner_timer_timeout();
  void _on_proxy_banner_shown();

  int64_t _get_ad_setting(const char* key) const;
  void _set_ad_setting(const char* key, int64_t value);

  void _show_loading();
  void _hide_loading();

  bool _started = false;
  std::string _adn_name;
  bool _adn_failed = false;  // configured, but no such proxy class
  int64_t _interstitial_interval = 0;
  // Used when the settings service is missing.
  int64_t _last_interstitial = 0;
  int64_t _last_ad_pass = 0;
  engine::Weak<engine::Node> _adn_proxy;
  engine::Timer* _banner_timer = nullptr;
  engine::TaskScope _banner_scope;
};

}  // namespace app
