#pragma once
// The configuration panel of the turn-based two-player games: on the bot's sub-panel, the
// person's seat (P1 goes first, P2 second; a marker shows the chosen one, P1 by default) and
// the bot's difficulty; the other sub-panel starts a round for two people. Start data:
// {"mode": PVE, "difficulty", "player"} and {"mode": PVP}; a game adds its own keys by
// overriding the builders and calling these.
#include <memory>
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/duo_config_overlay.h"
#include "engine/ui/base_button.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"

namespace app {

class TurnConfigOverlay : public DuoConfigOverlay {
 public:
  explicit TurnConfigOverlay(std::string name = "TurnConfigOverlay");

  // --- components ---
  engine::VBoxContainer* _pve_column = nullptr;
  engine::Button* _p1_toggle = nullptr;
  engine::Button* _p2_toggle = nullptr;
  DifficultySlider* _difficulty_slider = nullptr;

  // The seat of the pressed toggle (P1 unless P2's is pressed).
  int get_player() const;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _build_pve_start_data() override;
  engine::Dictionary _build_pvp_start_data() override;

 private:
  void _show_markers();

  std::shared_ptr<engine::ButtonGroup> _seat_group;
};

}  // namespace app
