#pragma once
// The configuration panel every timed reflex game shares: one endless toggle that makes the
// start data {"mode": ENDLESS or NORMAL}. Their end panel is the shared score panel with the
// revive laid out.
#include <string>

#include "client/components/solo_config_overlay.h"
#include "global/gui/toggle.h"

namespace app {

class ReflexConfigOverlay : public SoloConfigOverlay {
 public:
  ReflexConfigOverlay(std::string name, std::string title_key);

  Toggle* _endless_toggle = nullptr;

 protected:
  engine::Dictionary _build_start_data() override;
};

}  // namespace app
