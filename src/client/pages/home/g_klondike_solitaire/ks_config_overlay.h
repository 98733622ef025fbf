#pragma once
// Klondike's configuration panel: the frame's panel under Klondike's title.
#include "client/pages/home/solitaire/solitaire_config_overlay.h"

namespace app {

class KSConfigOverlay : public SolitaireConfigOverlay {
 public:
  KSConfigOverlay() : SolitaireConfigOverlay("KSConfigOverlay") {
    title = ":G_KLONDIKE_SOLITAIRE_TITLE";
  }
};

}  // namespace app
