#pragma once
// The international TapTap proxy, over the plugin "zelq-taptap-io". It offers the mainland
// proxy's operations, but no service recognises it: on its channel login fails as an unknown
// channel and sharing, reviews, updates and events do nothing.
#include "global/services/channel/taptap_proxy_base.h"

namespace app {

class TapTapIoProxy final : public TapTapProxyBase {
 public:
  static constexpr const char* CLASS_NAME = "TapTapIoProxy";
  static constexpr const char* PLUGIN_NAME = "zelq-taptap-io";
  TapTapIoProxy() : TapTapProxyBase(CLASS_NAME, PLUGIN_NAME) {}
};

}  // namespace app
