#pragma once
// The Coreball start panel: the difficulty slider, back on easy each time the panel is ready
// (a restart keeps the last choice).
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"

namespace app {

class GCoreballConfigOverlay : public SoloConfigOverlay {
 public:
  explicit GCoreballConfigOverlay(std::string name = "GCoreballConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;

  void _ready() override;

 protected:
  // {"difficulty": the slider's difficulty value}.
  engine::Dictionary _build_start_data() override;
};

}  // namespace app
