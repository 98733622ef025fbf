#pragma once
// The Memory Card start panel: the difficulty (a grid of 6 × 6, 8 × 8 or 10 × 10 cards).
#include <string>

#include "client/components/difficulty_config_overlay.h"

namespace app {

class MCConfigOverlay : public DifficultyConfigOverlay {
 public:
  explicit MCConfigOverlay(std::string name = "MCConfigOverlay")
      : DifficultyConfigOverlay(std::move(name), ":G_MEMORY_CARD_TITLE") {}
};

}  // namespace app
