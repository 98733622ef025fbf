#pragma once
// The Ludo configuration panel: a seat panel per seat in its colour with a person/bot toggle (a
// pressed toggle is a bot; the last person cannot become a bot: the toggle springs back with
// ":HUMAN_NEEDED"), a row of starting values 1 to 6 (the last chosen one cannot be dropped), the
// jump, crash and safe-zone switches, Start for a new game with these rules and Load, enabled
// exactly when a saved game is on offer, which resumes it under its own rules.
#include <array>
#include <string>
#include <vector>

#include "client/components/solo_config_overlay.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"
#include "game/g_ludo/ludo_snapshot.h"
#include "global/gui/toggle.h"

namespace app {

// A seat's person/bot toggle, tagged with its seat's bit.
class LudoSeatToggle : public Toggle {
 public:
  LudoSeatToggle(std::string name, int player) : Toggle(std::move(name)), player(player) {}
  int player;
};

class LudoConfigOverlay : public SoloConfigOverlay {
 public:
  explicit LudoConfigOverlay(std::string name = "LudoConfigOverlay");

  // --- components ---
  std::array<engine::PanelContainer*, 4> _seat_panels{};
  std::array<LudoSeatToggle*, 4> _seat_toggles{};
  std::array<engine::Button*, 6> _value_toggles{};
  Toggle* _jump_toggle = nullptr;
  Toggle* _crash_toggle = nullptr;
  Toggle* _safe_zone_toggle = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<LudoSnapshot>& get_snapshot() const { return _snapshot; }
  void set_snapshot(engine::Ref<LudoSnapshot> snapshot);
  // The rules the controls show.
  engine::Ref<LudoSettings> build_settings() const;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  void _on_seat_toggled(int seat, bool bot);
  void _on_value_toggled(int index, bool on);
  void _show_values();

  engine::Ref<LudoSnapshot> _snapshot;
  std::array<engine::Ref<engine::StyleBoxFlat>, 4> _seat_styles;
};

}  // namespace app
