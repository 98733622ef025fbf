/*
 * Looks up the mainland TapTap proxy by type on each call and drops the event when there is none,
 * before any JSON text is built.
 */
#include "global/services/user_event_manager.h"

#include "engine/core/json.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"

namespace app {

void UserEventManager::log_event(const std::string& event_name, const engine::Dictionary& json) {
  auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>();
  if (!tap) return;
  if (json.empty()) {
    tap->log_event(event_name);
  } else {
    tap->log_event(event_name, engine::to_json_text(json));
  }
}

}  // namespace app
