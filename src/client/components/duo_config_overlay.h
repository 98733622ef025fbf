#pragma once
// The configuration panel of a two-player game: one button to play against the bot, one for
// two people on one device, each on its own sub-panel. A game without one of them frees that
// panel and clears its pointers before the overlay is ready.
#include <string>
#include <vector>

#include "client/components/config_overlay.h"
#include "engine/render/style_box.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"

namespace app {

class DuoConfigOverlay : public ConfigOverlay {
 public:
  explicit DuoConfigOverlay(std::string name = "DuoConfigOverlay");

  // --- exported ---
  std::string title;
  float modulate_factor = 0.75f;

  // --- components ---
  engine::ColorRect* _dim_rect = nullptr;
  engine::PanelContainer* _panel = nullptr;
  engine::Label* _title_label = nullptr;
  engine::VBoxContainer* _options = nullptr;
  engine::PanelContainer* _pve_panel = nullptr;
  engine::Button* _pve_button = nullptr;
  engine::PanelContainer* _pvp_panel = nullptr;
  engine::Button* _pvp_button = nullptr;
  // --- palette ---
  std::vector<engine::CanvasItem*> _icons;
  std::vector<engine::Label*> _labels;

  engine::Signal<engine::Dictionary> pve_requested;
  engine::Signal<engine::Dictionary> pvp_requested;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  virtual engine::Dictionary _build_pve_start_data() { return {}; }
  virtual engine::Dictionary _build_pvp_start_data() { return {}; }

 private:
  engine::Ref<engine::StyleBoxFlat> _panel_style, _pve_style, _pvp_style;
};

}  // namespace app
