/*
 * Makes the channel's ad network proxy at start and runs the ads through it, each kind under its
 * own conditions. _ready reads the stored times and launches _start_up_async, which creates and
 * initialises the proxy, shows the splash, may ask for permissions and then preloads. The show
 * methods look the proxy up through _gromore or _leyuan, and look again after a wait because it
 * may be gone by then. The times of the last interstitial and the ad pass live in the settings,
 * with two members as a fallback.
 */
#include "global/services/ad/ad_manager.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/app_config.h"
#include "engine/io/config_file.h"
#include "engine/io/user_file.h"
#include "engine/os/os.h"
#include "global/gui/loading_overlay.h"
#include "global/services/ad/ad_orientation.h"
#include "global/services/ad/ad_pass_prompt_overlay.h"
#include "global/services/ad/ad_permission_overlay.h"
#include "global/services/ad/gromore_adn_proxy.h"
#include "global/services/ad/leyuan_233_adn_proxy.h"
#include "global/services/app_settings_manager.h"
#include "global/services/channel/channel_provider.h"

namespace app {

namespace {

// Pairs a class name with a plain function that makes the class, which lets the table be
// constexpr.
struct AdnClass {
  const char* name;
  std::unique_ptr<engine::Node> (*make)();
};

template <typename T>
std::unique_ptr<engine::Node> make_adn() {
  return std::make_unique<T>();
}

// The only classes a channel entry may name; anything else is refused.
constexpr AdnClass kAdnClasses[] = {
    {GromoreAdnProxy::CLASS_NAME, &make_adn<GromoreAdnProxy>},
    {Leyuan233AdnProxy::CLASS_NAME, &make_adn<Leyuan233AdnProxy>},
};

// Where the settings keep the two ad times, both in Unix seconds.
constexpr const char* kAdSection = "ad";
constexpr const char* kLastInterstitial = "last_interstitial";
constexpr const char* kLastAdPass = "last_ad_pass";

int64_t now_seconds() {
  return engine::os().clock().unix_seconds();
}

}  // namespace

AdManager::AdManager() : Node("AdManager") {
  auto timer = std::make_unique<engine::Timer>(BANNER_REFRESH_TIME, false);
  timer->set_name("BannerTimer");
  // Banners are shown on the pause screen, so the refresh runs while the tree is paused.
  timer->set_process_mode(engine::ProcessMode::kAlways);
  _banner_timer = add_child(std::move(timer));
  _banner_timer->timeout.connect(this, &AdManager::_on_banner_timer_timeout);
}

AdManager::~AdManager() {
  // End the flows while the service is whole: their clean-up steps still use it.
  _banner_scope.cancel();
  cancel_tasks();
}

std::unique_ptr<engine::Node> AdManager::create_adn_proxy(std::string_view class_name) {
  for (const AdnClass& c : kAdnClasses)
    if (class_name == c.name) return c.make();
  return nullptr;
}

engine::Node* AdManager::adn_proxy() const {
  engine::Node* proxy = _adn_proxy.get();
  // A GroMore proxy off Android frees itself as it starts: it is no network from then on.
  return proxy && !proxy->is_queued_for_deletion() ? proxy : nullptr;
}

// A dynamic_cast of null is null, so one test by the caller covers no proxy, a proxy of the other
// class and one about to be freed.
GromoreAdnProxy* AdManager::_gromore() const {
  return dynamic_cast<GromoreAdnProxy*>(adn_proxy());
}

Leyuan233AdnProxy* AdManager::_leyuan() const {
  return dynamic_cast<Leyuan233AdnProxy*>(adn_proxy());
}

// On Android this is false only when the channel named a class that create_adn_proxy does not
// know.
bool AdManager::_grants_without_network() const {
  return !_adn_failed || !engine::os().is_android();
}

// --- start ---------------------------------------------------------------------------------

void AdManager::_ready() {
  if (_started) return;
  _started = true;
  _interstitial_interval = engine::AppConfig::get_int("application.interstitial_ad_interval");
  if (!AppSettingsManager::instance())
    engine::log_error("AdManager needs the settings service; ad times are not kept.");
  // When the setting cannot be found, this returns the member itself, which keeps its initial 0.
  _last_interstitial = _get_ad_setting(kLastInterstitial);
  _last_ad_pass = _get_ad_setting(kLastAdPass);
  _start_up_async().detach();
}

// Runs detached from _ready. With an empty network name it goes on without a proxy, and the
// splash, permission and preload steps find nothing to do.
engine::Task<> AdManager::_start_up_async() {
  ChannelProvider* channels = ChannelProvider::instance();
  if (!channels) engine::log_error("AdManager needs ChannelProvider; no ad network is used.");
  _adn_name = channels ? channels->channel().adn : std::string();
  if (!_adn_name.empty()) {
    std::unique_ptr<engine::Node> made = create_adn_proxy(_adn_name);
    if (!made) {
      engine::log_error("Failed to load adn proxy from %s", _adn_name);
      _adn_failed = true;
      co_return;
    }
    // The flags and the signal are set before add_child, so they are in place when the proxy
    // enters the tree and when init runs.
    if (auto* g = dynamic_cast<GromoreAdnProxy*>(made.get())) {
      g->banner_disabled = banner_disabled;
      g->interstitial_video_disabled = interstitial_video_disabled;
      g->reward_video_disabled = reward_video_disabled;
      g->banner_shown.connect(this, &AdManager::_on_proxy_banner_shown);
    } else if (auto* l = dynamic_cast<Leyuan233AdnProxy*>(made.get())) {
      l->reward_video_disabled = reward_video_disabled;
    }
    _adn_proxy = add_child(std::move(made));
  }

  // Looked up again instead of reusing g or l from above: a proxy that queued itself for deletion
  // on entering the tree must not be initialised.
  if (GromoreAdnProxy* g = _gromore()) {
    g->init();
  } else if (Leyuan233AdnProxy* l = _leyuan()) {
    l->init();
  }
  show_splash();
  // While the notice is open this task waits, so the preload delay starts only after it has
  // closed.
  if (_permission_request_due()) co_await _request_permissions_async();

  co_await get_tree()->create_timer(PRELOAD_DELAY);
  _preload();
}

// The loads are detached, so they may overlap and none holds up the start. A count of 0 skips that
// kind.
void AdManager::_preload() {
  GromoreAdnProxy* g = _gromore();
  if (!g) return;
  const int orientation = AdOrientation::current();
  for (int i = 0; i < banner_cache_count; ++i) g->load_banner_async(false).detach();
  for (int i = 0; i < interstitial_cache_count; ++i)
    g->load_interstitial_video_async(orientation, false).detach();
  for (int i = 0; i < rewarded_cache_count; ++i)
    g->load_reward_video_async(orientation, false).detach();
}

// --- permission request ----------------------------------------------------------------------

bool AdManager::_permission_request_due() {
  if (!engine::os().is_android()) return false;
  GromoreAdnProxy* g = _gromore();
  if (!g || !g->should_request_permissions()) return false;

  engine::ConfigFile cache;
  // An unreadable cache is set aside and counts as never asked; the request writes it anew.
  const engine::UserFileState state = engine::load_user_config(
      cache, PERMISSION_CACHE_PATH, engine::format("Failed to read %s", PERMISSION_CACHE_PATH));
  if (state == engine::UserFileState::kMissing) {
    cache.set_value(PERMISSION_CACHE_SECTION, PERMISSION_CACHE_KEY, 0.0);
    if (cache.save(PERMISSION_CACHE_PATH) != engine::Error::kOk)
      engine::log_error("Failed to save %s", PERMISSION_CACHE_PATH);
  }
  // A stored 0 lies so far back that the request is due at once. After a request at time t, the
  // next is due from t + 172800 seconds.
  const double last =
      cache.get_value(PERMISSION_CACHE_SECTION, PERMISSION_CACHE_KEY, 0.0).as_float(0.0);
  return engine::os().clock().unix_time() - last >= PERMISSION_REQUEST_INTERVAL;
}

engine::Task<> AdManager::_request_permissions_async() {
  AdPermissionOverlay* overlay = add_child(std::make_unique<AdPermissionOverlay>());
  // A notice that is not in the tree may never emit tree_exited, so waiting for it could hang the
  // start.
  if (overlay->is_inside_tree()) co_await overlay->tree_exited;

  // Detached: the time saved below is that of asking, so the interval runs whatever the answer is.
  if (GromoreAdnProxy* g = _gromore()) g->request_permissions_async().detach();
  engine::ConfigFile cache;
  cache.set_value(PERMISSION_CACHE_SECTION, PERMISSION_CACHE_KEY, engine::os().clock().unix_time());
  if (cache.save(PERMISSION_CACHE_PATH) != engine::Error::kOk)
    engine::log_error("Failed to save %s", PERMISSION_CACHE_PATH);
}

// --- settings --------------------------------------------------------------------------------

int64_t AdManager::_get_ad_setting(const char* key) const {
  if (AppSettingsManager* settings = AppSettingsManager::instance()) {
    if (engine::Setting* s = settings->get_setting(kAdSection, key))
      return s->get_value().as_int(0);
  }
  // Compared as string_view, by content rather than by pointer.
  return std::string_view(key) == kLastAdPass ? _last_ad_pass : _last_interstitial;
}

// Writes the member as well as the setting, so _get_ad_setting still has the latest time if the
// settings service is gone later.
void AdManager::_set_ad_setting(const char* key, int64_t value) {
  (std::string_view(key) == kLastAdPass ? _last_ad_pass : _last_interstitial) = value;
  if (AppSettingsManager* settings = AppSettingsManager::instance()) {
    if (engine::Setting* s = settings->get_setting(kAdSection, key)) s->set_value(value);
  }
}

// --- ad pass ---------------------------------------------------------------------------------

bool AdManager::can_acquire_ad_pass() const {
  return _gromore() != nullptr;
}

bool AdManager::has_ad_pass() const {
  // The pass follows the calendar date, not 24 hours: earned at 23:50 UTC, it ends ten minutes
  // later. Zero or less means it was never earned.
  const int64_t earned = _get_ad_setting(kLastAdPass);
  if (earned <= 0) return false;
  return engine::datetime_from_unix(earned).same_date(engine::os().clock().utc_now());
}

engine::Task<bool> AdManager::acquire_ad_pass_async() {
  if (has_ad_pass()) co_return true;
  const bool verified = co_await show_reward_video_async();
  if (verified) {
    // The time is taken after the video, so the pass belongs to the UTC date on which the video
    // ended.
    _set_ad_setting(kLastAdPass, now_seconds());
    // Takes down a banner already on screen and stops its refresh at once instead of at the next
    // timeout.
    close_banner();
  }
  co_return verified;
}

// --- splash and banner -----------------------------------------------------------------------

void AdManager::show_splash() {
  if (has_ad_pass()) return;
  if (GromoreAdnProxy* g = _gromore()) g->show_splash();
}

// Spawned in _banner_scope, so close_banner can end the cycle without touching the service's other
// tasks.
engine::Task<> AdManager::show_banner_async() {
  return engine::spawn(_banner_scope, &AdManager::_banner_cycle_async, this);
}

engine::Task<> AdManager::_banner_cycle_async() {
  if (has_ad_pass()) co_return;
  GromoreAdnProxy* g = _gromore();
  if (!g) co_return;
  co_await g->show_banner_async();
  if ((g = _gromore())) g->load_banner_async(false).detach();
  // Started only once the show has finished, so the ten seconds do not include the wait for the
  // ad. The early returns above leave the timer alone, which ends the refresh when a pass has been
  // earned.
  _banner_timer->start();
}

void AdManager::close_banner() {
  // A show still waiting must not restart the refresh once it ends.
  _banner_scope.cancel();
  if (GromoreAdnProxy* g = _gromore()) g->close_banner();
  _banner_timer->stop();
}

// Closing comes first: it cancels the old cycle and stops the timer, and the new cycle starts it
// again. In the other order, close_banner would cancel the new show.
void AdManager::_on_banner_timer_timeout() {
  close_banner();
  show_banner_async().detach();
}

void AdManager::_on_proxy_banner_shown() {
  banner_shown.emit();
}

// --- interstitial ----------------------------------------------------------------------------

engine::Task<> AdManager::show_interstitial_video_async() {
  GromoreAdnProxy* g = _gromore();
  if (!g || has_ad_pass()) co_return;
  const int64_t now = now_seconds();
  // With an interval of 60 and the last one at 1000, a call at 1059 returns and a call at 1060
  // goes on.
  if (now - _get_ad_setting(kLastInterstitial) < _interstitial_interval) co_return;

  _show_loading();
  // Covers the case where the task is destroyed while it waits: unwinding its frame lifts the
  // cover, which would otherwise stay over the page.
  engine::ScopeGuard hide([this] { _hide_loading(); });
  const int orientation = AdOrientation::current();
  // Stamped before the show: the interval restarts even when no video can be shown.
  _set_ad_setting(kLastInterstitial, now);
  co_await g->show_interstitial_video_async(orientation);

  // The orientation is read again, since the screen may have turned during the video.
  if ((g = _gromore())) g->load_interstitial_video_async(AdOrientation::current(), false).detach();
  // Hidden by hand, as the guard would act only after the offer below had been added; dismissing
  // it keeps the cover from being hidden twice.
  hide.dismiss();
  _hide_loading();
  // Added without looking at any result of the show, so the offer does not prove that a video was
  // played.
  add_child(std::make_unique<AdPassPromptOverlay>());
}

// --- rewarded video --------------------------------------------------------------------------

engine::Task<bool> AdManager::show_reward_video_async() {
  _show_loading();
  engine::ScopeGuard hide([this] { _hide_loading(); });
  const int orientation = AdOrientation::current();

  bool verified = false;
  GromoreAdnProxy* g = _gromore();
  Leyuan233AdnProxy* l = _leyuan();
  // Off Android this branch is taken even if a proxy exists. On Android it needs both lookups to
  // come back null.
  if (!engine::os().is_android() || (!g && !l)) {
    // If the network could not be made, or there is no tree to time the wait, verified stays false
    // and the answer comes without a delay.
    if (_grants_without_network() && get_tree()) {
      co_await get_tree()->create_timer(NO_NETWORK_REWARD_TIME);
      verified = true;
    }
  } else if (g) {
    verified = co_await g->show_reward_video_async(orientation);
  } else {
    verified = co_await l->show_video_ad_async();
  }

  hide.dismiss();
  _hide_loading();
  // Replaces the ad just used, whether or not the reward was verified; a Leyuan proxy gets no such
  // request from here.
  if ((g = _gromore())) g->load_reward_video_async(AdOrientation::current(), false).detach();
  co_return verified;
}

// --- loading cover ---------------------------------------------------------------------------

// The cover hides the page while a video plays; without it (bare tests) the video still runs.
void AdManager::_show_loading() {
  if (LoadingOverlay* cover = LoadingOverlay::instance()) cover->show();
}

void AdManager::_hide_loading() {
  if (LoadingOverlay* cover = LoadingOverlay::instance()) cover->hide();
}

}  // namespace app
