#pragma once
// Spider's configuration panel: the frame's panel under Spider's title.
#include "client/pages/home/solitaire/solitaire_config_overlay.h"

namespace app {

class SSConfigOverlay : public SolitaireConfigOverlay {
 public:
  SSConfigOverlay() : SolitaireConfigOverlay("SSConfigOverlay") {
    title = ":G_SPIDER_SOLITAIRE_TITLE";
  }
};

}  // namespace app
