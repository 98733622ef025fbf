/*
 * The class of the current channel proxy, looked up anew at each call, decides what sharing does.
 * One branch turns the options into a TapShareOptions object and passes it on, another opens a
 * configured link. A null proxy fails both casts, so the call then ends without effect.
 */
#include "global/services/share_manager.h"

#include "engine/core/log.h"
#include "engine/os/clock.h"
#include "engine/os/os.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "global/services/channel/tap_share_options.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/configured_link.h"

namespace app {

bool ShareManager::can_share() const {
  return engine::os().is_android();
}

void ShareManager::share(const Options& options) {
  engine::Node* proxy = ChannelProvider::current_proxy();
  if (auto* tap = dynamic_cast<TapTapCnProxy*>(proxy)) {
    TapShareOptions::Builder builder;
    // Only texts that are set reach the builder; one that is set but empty is still passed on,
    // unlike one left unset.
    if (options.title) builder.with_title(*options.title);
    if (options.content) builder.with_content(*options.content);
    if (options.hashtag) builder.with_hashtag(*options.hashtag);
    if (options.group) builder.with_group(*options.group);
    if (options.fail_url) builder.with_fail_url(*options.fail_url);
    // One time stamp for the whole share, so the names differ only in their index.
    const std::string stamp = engine::datetime_string(engine::os().clock().local_now());
    // Two pictures get the same stamp followed by _0 and _1, in the order of options.images.
    for (size_t i = 0; i < options.images.size(); ++i)
      builder.with_image(engine::format("%s_%s", stamp, std::to_string(i)), options.images[i]);
    tap->share(builder.build());
    return;
  }
  if (dynamic_cast<Leyuan233Proxy*>(proxy)) open_configured_link("leyuan_233.forum_url");
}

}  // namespace app
