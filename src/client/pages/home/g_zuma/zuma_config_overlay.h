#pragma once
// The Zuma configuration panel: the colour count (2 to 4), the aim line, endless mode with its
// speed (shown only while endless is on), one skin section per category of the game's skins
// (":MAP", ":SHOOTER"), and Load for the saved game read when the page opened. Start sends
// {"map", "mode", "color_count", "speed", "aim"}; Load sends {"snapshot", "aim"}, then forgets the
// snapshot, so it stays disabled until the page opens again. The shooter is not in the start
// data: its section stores the choice and the game reads it.
#include <string>
#include <utility>
#include <vector>

#include "client/components/skin_picker.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "game/g_zuma/g_zuma_snapshot.h"
#include "game/game_info.h"
#include "global/gui/grabber_slider.h"
#include "global/gui/toggle.h"

namespace app {

class ZumaConfigOverlay : public SoloConfigOverlay {
 public:
  static constexpr int MIN_COLORS = 2;
  static constexpr int MAX_COLORS = 4;

  explicit ZumaConfigOverlay(std::string name = "ZumaConfigOverlay");

  // Set by the page before it is ready: whose skins the sections show.
  engine::Ref<GameInfo> game_info;

  // --- components ---
  GrabberSlider* _color_count_slider = nullptr;
  engine::Label* _color_count_label = nullptr;
  Toggle* _aim_toggle = nullptr;
  Toggle* _endless_toggle = nullptr;
  engine::VBoxContainer* _speed_container = nullptr;
  engine::OptionButton* _speed_option = nullptr;
  engine::VBoxContainer* _skin_container = nullptr;
  SkinUnlockOverlay* _skin_unlock_overlay = nullptr;
  engine::Button* _load_button = nullptr;

  const engine::Ref<ZumaSnapshot>& get_snapshot() const { return _snapshot; }
  // Load is enabled exactly while a snapshot is held.
  void set_snapshot(engine::Ref<ZumaSnapshot> snapshot);
  // The section of a category, or null.
  SkinSection* section(const std::string& category) const;
  const std::vector<std::pair<std::string, SkinSection*>>& sections() const { return _sections; }

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _build_start_data() override;

 private:
  void _load_skin_sections();

  engine::Ref<ZumaSnapshot> _snapshot;
  std::vector<std::pair<std::string, SkinSection*>> _sections;
};

}  // namespace app
