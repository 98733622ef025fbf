#pragma once
// The Fall Down start panel: the endless toggle (off: the bricks rise ever faster).
#include <string>

#include "client/components/solo_config_overlay.h"
#include "global/gui/toggle.h"

namespace app {

class FdConfigOverlay : public SoloConfigOverlay {
 public:
  explicit FdConfigOverlay(std::string name = "FdConfigOverlay");

  Toggle* _endless_toggle = nullptr;

 protected:
  engine::Dictionary _build_start_data() override;
};

}  // namespace app
