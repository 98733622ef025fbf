/*
 * Finds the channel's plugin and answers the login question through a reader function that is set
 * from outside and shared by all instances.
 */
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"

#include "engine/core/log.h"
#include "engine/os/os.h"

namespace app {

namespace {
Leyuan233Proxy::GuideAcknowledgedReader& guide_reader() {
  static Leyuan233Proxy::GuideAcknowledgedReader reader;
  return reader;
}
}  // namespace

void Leyuan233Proxy::set_guide_acknowledged_reader(GuideAcknowledgedReader reader) {
  guide_reader() = std::move(reader);
}

bool Leyuan233Proxy::is_logged_in() const {
  const auto& reader = guide_reader();
  // Until a reader is set, nobody counts as logged in.
  return reader ? reader() : false;
}

void Leyuan233Proxy::_enter_tree() {
  // One attempt only: a failed lookup is not repeated on re-entry.
  if (_started) return;
  _started = true;
  engine::Plugin* found = engine::os().get_plugin(PLUGIN_NAME);
  if (!found) {
    engine::log_error("Failed to load plugin %s on %s", PLUGIN_NAME, engine::os().get_name());
    return;
  }
  _plugin = found;
}

}  // namespace app
