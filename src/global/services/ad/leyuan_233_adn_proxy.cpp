/*
 * Shows rewarded videos through a plugin that reports in JSON text, and tells the caller whether
 * the reward was earned. The plugin is looked up once on entering the tree; init must follow,
 * since it reads the video unit that a show sends.
 */
#include "global/services/ad/leyuan_233_adn_proxy.h"

#include <string>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"

namespace app {

void Leyuan233AdnProxy::_enter_tree() {
  if (_started) return;
  _started = true;
  engine::OS& os = engine::os();
  engine::Plugin* found = os.is_android() ? os.get_plugin(PLUGIN_NAME) : nullptr;
  if (!found) {
    engine::log_error("Failed to load plugin %s on %s", PLUGIN_NAME, os.get_name());
    return;
  }
  _plugin = found;
}

void Leyuan233AdnProxy::init() {
  _reward_video_id = engine::AppConfig::get_int("leyuan_233.reward_video_id");
  engine::Plugin* plugin = _plugin.get();
  if (!plugin) return;
  plugin->call("initCm", engine::AppConfig::get_string("leyuan_233.app_key"));
}

engine::Task<bool> Leyuan233AdnProxy::show_video_ad_async() {
  engine::Plugin* plugin = _plugin.get();
  if (reward_video_disabled || !plugin) co_return false;
  plugin->call("showVideoAd", _reward_video_id);
  // Remembers a reward across reports, because REWARDED does not end the wait: 205 then 203 gives
  // true, 203 alone gives false.
  bool verified = false;
  for (;;) {
    engine::Array args = co_await plugin->signal(REWARD_VIDEO_CALLBACK);
    std::string error;
    const std::string text = args.empty() ? std::string() : args[0].as_string();
    engine::Dictionary report = engine::parse_json_object(text, &error);
    // Points into report, so it is valid only within this round of the loop.
    const engine::Variant* code = error.empty() ? report.find("code") : nullptr;
    if (!code || !code->is_number()) {
      engine::log_error("Ignored a malformed %s report: %s", REWARD_VIDEO_CALLBACK,
                        error.empty() ? text : error);
      continue;
    }
    switch (code->as_int()) {
      case REWARDED:
        verified = true;
        break;
      case CLOSED:
        co_return verified;
      case FAILED:
        engine::log_error("Failed to load reward video ad: [%s] %s", std::to_string(code->as_int()),
                          report.get("message", "").to_string());
        // A reward reported before the failure still counts: 205 then 201 gives true.
        co_return verified;
      default:
        break;  // shown, clicked, skipped: the wait goes on
    }
  }
}

}  // namespace app
