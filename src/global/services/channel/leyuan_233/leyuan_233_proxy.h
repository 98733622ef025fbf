#pragma once
// The proxy of the 233 Leyuan channel, over the plugin "zelq-leyuan-233" (whose ad calls belong
// to the ad network proxy). The user counts as logged in once the home page's first-run guide
// has been acknowledged.
#include <functional>

#include "engine/core/node.h"
#include "engine/os/plugin.h"

namespace app {

class Leyuan233Proxy final : public engine::Node {
 public:
  static constexpr const char* CLASS_NAME = "Leyuan233Proxy";
  static constexpr const char* PLUGIN_NAME = "zelq-leyuan-233";

  // Reads the setting preferences / home_page_guide_acknowledged; the app's start-up connects it
  // to the settings service. Unset (tests without the settings), the guide counts as not
  // acknowledged.
  using GuideAcknowledgedReader = std::function<bool()>;
  static void set_guide_acknowledged_reader(GuideAcknowledgedReader reader);

  Leyuan233Proxy() : Node(CLASS_NAME) {}

  bool is_logged_in() const;
  bool login() { return true; }
  bool has_plugin() const { return _plugin.get() != nullptr; }

  void _enter_tree() override;

 private:
  engine::Weak<engine::Plugin> _plugin;
  bool _started = false;
};

}  // namespace app
