#pragma once
// The notice shown before the Android permission request of the ad network. Made for one
// question: accepting frees it, and the ad service, which waits for it to leave the tree, then
// asks for the permissions.
#include "engine/ui/label.h"
#include "global/gui/overlay.h"

namespace app {

class AdPermissionOverlay : public AcceptOverlay {
 public:
  static constexpr const char* PATH = "global/services/ad/ad_permission_overlay";
  // Above the game page's overlays, below the page curtain.
  static constexpr int LAYER = 8;

  AdPermissionOverlay();

  engine::Label* _text_label = nullptr;
};

}  // namespace app
