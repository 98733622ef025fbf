#pragma once
// FreeCell's configuration panel: the frame's panel under FreeCell's title.
#include "client/pages/home/solitaire/solitaire_config_overlay.h"

namespace app {

class FCSConfigOverlay : public SolitaireConfigOverlay {
 public:
  FCSConfigOverlay() : SolitaireConfigOverlay("FCSConfigOverlay") {
    title = ":G_FREE_CELL_SOLITAIRE_TITLE";
  }
};

}  // namespace app
