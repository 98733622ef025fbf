/*
 * Both methods ask for the current channel proxy on each call and choose by its dynamic type, so a
 * null or unlisted proxy gives false from the one and no action from the other.
 */
#include "global/services/review_manager.h"

#include "global/services/channel/channel_provider.h"
#include "global/services/channel/debug_proxy.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/configured_link.h"

namespace app {

bool ReviewManager::can_review() const {
  engine::Node* proxy = ChannelProvider::current_proxy();
  return dynamic_cast<DebugProxy*>(proxy) || dynamic_cast<TapTapCnProxy*>(proxy);
}

void ReviewManager::review() {
  engine::Node* proxy = ChannelProvider::current_proxy();
  // On this channel the proxy only selects the branch; the link itself comes from the configured
  // key.
  if (dynamic_cast<Leyuan233Proxy*>(proxy)) {
    open_configured_link("leyuan_233.review_url");
  } else if (auto* tap = dynamic_cast<TapTapCnProxy*>(proxy)) {
    tap->open_review();
  }
}

}  // namespace app
