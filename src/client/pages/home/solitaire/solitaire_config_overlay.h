#pragma once
// The configuration panel of the three solitaires: a difficulty, the card skin section (":CARD",
// category "") and a Load button for the saved game found when the page opened. Load is enabled
// exactly while a snapshot is held; it starts the saved game and forgets it.
#include "client/components/difficulty_slider.h"
#include "client/components/skin_picker.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/button.h"

namespace app {

class SolitaireConfigOverlay : public SoloConfigOverlay {
 public:
  explicit SolitaireConfigOverlay(std::string name = "SolitaireConfigOverlay");

  // --- components ---
  DifficultySlider* _difficulty_slider = nullptr;
  SkinSection* _skin_section = nullptr;
  SkinUnlockOverlay* _skin_unlock_overlay = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<engine::RefCounted>& get_snapshot() const { return _snapshot; }
  void set_snapshot(engine::Ref<engine::RefCounted> snapshot);
  // Sends {"snapshot": snapshot}, then forgets it.
  void load();

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  engine::Ref<engine::RefCounted> _snapshot;
};

}  // namespace app
