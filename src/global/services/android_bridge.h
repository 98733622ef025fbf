#pragma once
// Wraps the Android bridge plugin "zelq-android-bridge", whose one operation shares pictures.
// Off Android, or without the plugin, the service frees itself as soon as it enters the tree.
// No part of the app calls it.
#include <vector>

#include "engine/core/node.h"
#include "engine/os/plugin.h"
#include "engine/render/image.h"
#include "global/autoload.h"

namespace app {

class AndroidBridge : public engine::Node, public Autoload<AndroidBridge> {
 public:
  static constexpr const char* PLUGIN_NAME = "zelq-android-bridge";

  AndroidBridge() : Node("AndroidBridge") {}

  bool has_plugin() const { return _plugin.get() != nullptr; }
  // Every picture as PNG, then base64; a non-empty list goes to the plugin's shareImages.
  void share_images(const std::vector<engine::Image>& images);

  void _enter_tree() override;

 private:
  engine::Weak<engine::Plugin> _plugin;
};

}  // namespace app
