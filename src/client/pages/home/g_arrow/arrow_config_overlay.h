#pragma once
// The Arrow configuration panel: a difficulty slider for a new puzzle and a Load button that
// resumes the saved game on offer (enabled exactly when there is one).
#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/button.h"
#include "game/g_arrow/arrow_snapshot.h"

namespace app {

class ArrowConfigOverlay : public SoloConfigOverlay {
 public:
  explicit ArrowConfigOverlay(std::string name = "ArrowConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<ArrowSnapshot>& get_snapshot() const { return _snapshot; }
  void set_snapshot(engine::Ref<ArrowSnapshot> snapshot);

  void _ready() override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  engine::Ref<ArrowSnapshot> _snapshot;
};

}  // namespace app
