#pragma once
// The Zuziver Erarev configuration panel: a difficulty slider (3, 4 or 5 rows of shelves) for a
// new board and a Load button that resumes the saved game, enabled exactly when there is one.
#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/button.h"
#include "game/g_zuziver_erarev/sf_snapshot.h"

namespace app {

class SfConfigOverlay : public SoloConfigOverlay {
 public:
  explicit SfConfigOverlay(std::string name = "SfConfigOverlay");

  DifficultySlider* _difficulty_slider = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<SfSnapshot>& get_snapshot() const { return _snapshot; }
  void set_snapshot(engine::Ref<SfSnapshot> snapshot);

  void _ready() override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  engine::Ref<SfSnapshot> _snapshot;
};

}  // namespace app
