#pragma once
// The Memory Key start panel: the difficulty (4, 6 or 8 keys).
#include <string>

#include "client/components/difficulty_config_overlay.h"

namespace app {

class MKConfigOverlay : public DifficultyConfigOverlay {
 public:
  explicit MKConfigOverlay(std::string name = "MKConfigOverlay")
      : DifficultyConfigOverlay(std::move(name), ":G_MEMORY_KEY_TITLE") {}
};

}  // namespace app
