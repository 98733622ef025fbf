#pragma once
// The proxy of the TapTap channel for mainland China, over the plugin "zelq-taptap-cn": login,
// the age compliance check, sharing, review and update. The services recognise this class.
#include "global/services/channel/taptap_proxy_base.h"

namespace app {

class TapTapCnProxy final : public TapTapProxyBase {
 public:
  static constexpr const char* CLASS_NAME = "TapTapCnProxy";
  static constexpr const char* PLUGIN_NAME = "zelq-taptap-cn";
  TapTapCnProxy() : TapTapProxyBase(CLASS_NAME, PLUGIN_NAME) {}
};

}  // namespace app
