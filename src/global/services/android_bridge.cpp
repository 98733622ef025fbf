/*
 * Finds the picture-sharing plugin on entering the tree and hands it pictures as base64 text.
 */
#include "global/services/android_bridge.h"

#include "engine/core/log.h"
#include "engine/os/base64.h"
#include "engine/os/os.h"

namespace app {

void AndroidBridge::_enter_tree() {
  if (_plugin.get()) return;
  engine::Plugin* found =
      engine::os().is_android() ? engine::os().get_plugin(PLUGIN_NAME) : nullptr;
  if (!found) {
    queue_free();
    return;
  }
  _plugin = found;
}

void AndroidBridge::share_images(const std::vector<engine::Image>& images) {
  engine::Plugin* plugin = _plugin.get();
  if (!plugin) return;
  engine::Array texts;
  for (const engine::Image& image : images) {
    std::vector<uint8_t> png = image.save_png_to_buffer();
    // A picture that cannot be encoded is logged and left out while the others are still shared;
    // if none is left, the plugin is not called.
    if (png.empty()) {
      engine::log_error("Failed to encode a shared picture as PNG");
      continue;
    }
    texts.push_back(engine::base64_encode(png));
  }
  if (!texts.empty()) plugin->call("shareImages", texts);
}

}  // namespace app
