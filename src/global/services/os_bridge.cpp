/*
 * Forwards each call to the engine's platform object and keeps no state of its own.
 */
#include "global/services/os_bridge.h"

#include "engine/os/os.h"

namespace app::os_bridge {

std::string platform_name() {
  return engine::os().get_name();
}

int keyboard_height() {
  return engine::os().get_virtual_keyboard_height();
}

double content_scale() {
  return engine::os().get_content_scale();
}

void set_content_scale(double scale) {
  engine::os().set_content_scale(scale);
}

// Returns the connection's id, which unwatch_content_scale takes. The new scale is not passed on,
// so fn asks content_scale() when it needs it.
uint64_t watch_content_scale(const engine::Object* receiver, std::function<void()> fn) {
  return engine::os().content_scale_changed.connect(receiver,
                                                    [fn = std::move(fn)](double) { fn(); });
}

void unwatch_content_scale(uint64_t id) {
  engine::os().content_scale_changed.disconnect(id);
}

}  // namespace app::os_bridge
