#pragma once
// The Color Switch configuration panel: the endless switch.
#include <string>

#include "client/components/solo_config_overlay.h"
#include "global/gui/toggle.h"

namespace app {

class CsConfigOverlay : public SoloConfigOverlay {
 public:
  explicit CsConfigOverlay(std::string name = "CsConfigOverlay");

  Toggle* _endless_toggle = nullptr;

 protected:
  // {"mode": ENDLESS while the switch is on, else NORMAL}.
  engine::Dictionary _build_start_data() override;
};

}  // namespace app
