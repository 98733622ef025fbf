#pragma once
// The configuration panel of a one-player game: a title, the game's options (its own overlay
// adds them to `_options`) and one start button. It is visible when the page opens; the page
// slides it out when the game starts, so `hide_on_ready` is not applied.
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

class SoloConfigOverlay : public ConfigOverlay {
 public:
  explicit SoloConfigOverlay(std::string name = "SoloConfigOverlay");

  // --- exported ---
  std::string title;
  float modulate_factor = 0.75f;

  // --- components ---
  engine::ColorRect* _dim_rect = nullptr;
  engine::PanelContainer* _panel = nullptr;
  engine::Label* _title_label = nullptr;
  engine::VBoxContainer* _options = nullptr;  // where a game's overlay puts its choices
  engine::Button* _start_button = nullptr;
  // --- palette ---
  std::vector<engine::CanvasItem*> _icons;
  std::vector<engine::Label*> _labels;

  engine::Signal<engine::Dictionary> start_requested;
  engine::Signal<engine::Dictionary>* get_start_requested() override { return &start_requested; }

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // The start data of the game; each game's overlay returns its own.
  virtual engine::Dictionary _build_start_data() { return {}; }

 private:
  engine::Ref<engine::StyleBoxFlat> _panel_style;
};

}  // namespace app
