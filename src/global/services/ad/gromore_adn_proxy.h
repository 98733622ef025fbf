#pragma once
// The GroMore ad mediation network over the Android plugin "zelq-gromore": splash, banner,
// interstitial and rewarded-video ads. Each request is a plugin call followed by a wait on the
// kind's callback signal for the report that ends it. Every pending wait of a kind sees every
// report of that kind, so one report may end several waits (a show's CLOSED also ends the
// preload started right after its VERIFY_PASSED).
//
// Off Android the proxy frees itself as it enters the tree, and the ad service goes on without a
// network. On Android without the plugin every load and show ends at once with its failure.
// Identifiers from the app configuration are never logged.
#include <array>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/os/plugin.h"

namespace app {

class GromoreAdnProxy : public engine::Node {
 public:
  static constexpr const char* CLASS_NAME = "GromoreAdnProxy";
  static constexpr const char* PLUGIN_NAME = "zelq-gromore";

  // Report codes, the first argument of every callback.
  enum Code {
    LOADED = 200,  // a banner is loaded
    CACHED = 201,  // an interstitial or rewarded video is cached
    SHOWN = 300,
    CLICKED = 301,
    CLOSED = 302,
    COMPLETED = 303,
    VERIFY_PASSED = 304,
    VERIFY_FAILED = 305,
    SKIPPED = 306,
    ERRORED = 500,  // the second argument says why
  };

  static constexpr const char* BANNER_CALLBACK = "banner_callback";
  static constexpr const char* INTERSTITIAL_VIDEO_CALLBACK = "interstitial_video_callback";
  static constexpr const char* REWARD_VIDEO_CALLBACK = "reward_video_callback";
  static constexpr const char* PERMISSIONS_CALLBACK = "permissions_callback";
  // The splash call's last argument, in milliseconds.
  static constexpr int SPLASH_TIMEOUT = 5000;

  GromoreAdnProxy() : Node(CLASS_NAME) {}

  // Set by the ad service before the proxy enters the tree: a disabled kind makes no plugin call
  // and its loads and shows end at once (the rewarded-video ones with false).
  bool banner_disabled = false;
  bool interstitial_video_disabled = false;
  bool reward_video_disabled = false;
  bool debug = false;

  // Sent on every SHOWN banner report, whichever request it answers.
  engine::Signal<> banner_shown;

  bool has_plugin() const { return _plugin.get() != nullptr; }

  bool should_request_permissions();
  // The plugin's outcome of the request; null without the plugin.
  engine::Task<engine::Variant> request_permissions_async();
  // Reads the identifiers from the app configuration and initialises the plugin.
  void init();
  void show_splash();

  engine::Task<> load_banner_async(bool play_on_cached);
  engine::Task<> show_banner_async();
  bool close_banner();
  engine::Task<> load_interstitial_video_async(int orientation, bool play_on_cached);
  engine::Task<> show_interstitial_video_async(int orientation);
  engine::Task<bool> load_reward_video_async(int orientation, bool play_on_cached);
  engine::Task<bool> show_reward_video_async(int orientation);

  void _enter_tree() override;

 private:
  struct Report {
    int code = 0;
    std::string message;
  };
  // Codes that end a wait.
  using Ends = std::vector<int>;

  // The plugin, or null when it is missing (or was removed).
  engine::Plugin* _live_plugin() const { return _plugin.get(); }
  // Waits on one callback stream for the first report whose code is among `ends`; reports
  // with other codes, and malformed ones, are passed over.
  engine::Task<Report> _wait_report_async(const char* signal_name, Ends ends);
  void _on_banner_callback(const engine::Array& report);

  engine::Weak<engine::Plugin> _plugin;
  bool _started = false;
  bool _subscribed = false;

  std::string _app_id;
  std::string _app_name;
  std::string _splash_id;
  std::string _banner_id;
  int64_t _banner_width = 0;
  int64_t _banner_height = 0;
  std::string _interstitial_video_id;
  std::string _reward_video_id;
};

}  // namespace app
