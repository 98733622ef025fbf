/*
 * Neither call keeps any state: each looks up the current channel's proxy by type and works
 * through it, or takes the other channels' fallback when the lookup gives null.
 */
#include "global/services/update_manager.h"

#include "global/services/app_version.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"

namespace app {

engine::Task<engine::Version> UpdateManager::check_update_async() {
  if (auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>())
    co_return co_await tap->check_update_async();
  co_return app_running_version();
}

void UpdateManager::update() {
  if (auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>()) tap->update();
}

}  // namespace app
