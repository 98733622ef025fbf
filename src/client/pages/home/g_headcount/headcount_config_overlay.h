#pragma once
// The Headcount start panel: the difficulty (how many arrive first, how often by the chimney
// and how many aliens).
#include <string>

#include "client/components/difficulty_config_overlay.h"

namespace app {

class HeadcountConfigOverlay : public DifficultyConfigOverlay {
 public:
  explicit HeadcountConfigOverlay(std::string name = "HeadcountConfigOverlay")
      : DifficultyConfigOverlay(std::move(name), ":G_HEADCOUNT_TITLE") {}
};

}  // namespace app
