#pragma once
// The Fall Down start panel: the endless toggle (off: the bricks rise ever faster).
#include <string>

#include "client/pages/home/reflex/reflex_overlays.h"

namespace app {

class FdConfigOverlay : public ReflexConfigOverlay {
 public:
  explicit FdConfigOverlay(std::string name = "FdConfigOverlay")
      : ReflexConfigOverlay(std::move(name), ":G_FALL_DOWN_TITLE") {}
};

}  // namespace app
