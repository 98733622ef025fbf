#pragma once
// The Liquid Sort configuration panel: a difficulty for a fresh deal, or Load to resume the saved
// game. Load is enabled only while the panel holds a saved game.
#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/button.h"
#include "game/g_liquid_sort/liquid_snapshot.h"

namespace app {

class LiquidConfigOverlay : public SoloConfigOverlay {
 public:
  explicit LiquidConfigOverlay(std::string name = "LiquidConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<LiquidSnapshot>& get_snapshot() const { return _snapshot; }
  // Null disables Load.
  void set_snapshot(engine::Ref<LiquidSnapshot> snapshot);

  void _ready() override;

 protected:
  // {"difficulty": the slider's}.
  engine::Dictionary _build_start_data() override;

 private:
  engine::Ref<LiquidSnapshot> _snapshot;
};

}  // namespace app
