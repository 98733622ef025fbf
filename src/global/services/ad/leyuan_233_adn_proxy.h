#pragma once
// The 233 Leyuan ad network over the plugin "zelq-leyuan-233" (the channel proxy shares the
// plugin): rewarded videos only. A show is verified only when a REWARDED report comes before the
// report that ends its wait. Without the plugin a show ends at once, not verified. The app key
// and the unit are never logged.
#include <cstdint>
#include <string>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/os/plugin.h"

namespace app {

class Leyuan233AdnProxy : public engine::Node {
 public:
  static constexpr const char* CLASS_NAME = "Leyuan233AdnProxy";
  static constexpr const char* PLUGIN_NAME = "zelq-leyuan-233";
  static constexpr const char* REWARD_VIDEO_CALLBACK = "reward_video_callback";

  // The "code" of a report (a JSON text {"code": number, "message": text}).
  enum Code {
    SHOWN = 200,
    FAILED = 201,
    CLICKED = 202,
    CLOSED = 203,
    SKIPPED = 204,
    REWARDED = 205,
  };

  Leyuan233AdnProxy() : Node(CLASS_NAME) {}

  // Copied from the ad service: no show is made and every show reports not verified.
  bool reward_video_disabled = false;

  bool has_plugin() const { return _plugin.get() != nullptr; }

  // initCm(app_key); keeps the rewarded-video unit for later shows.
  void init();
  engine::Task<bool> show_video_ad_async();

  void _enter_tree() override;

 private:
  engine::Weak<engine::Plugin> _plugin;
  bool _started = false;
  int64_t _reward_video_id = 0;
};

}  // namespace app
