#pragma once
// A game's title, icon and how-to-play text over a dimmed screen, with a box to stop showing it
// when the game opens. The page shows it on opening (unless turned off) and from its info button;
// the start button hides it again.
#include "client/components/game_icon.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "game/game_info.h"
#include "game/game_values.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class GameInfoOverlay : public engine::CanvasLayer, public PaletteReceiver {
 public:
  explicit GameInfoOverlay(std::string name = "GameInfoOverlay", int layer = Layers::GAME_INFO);

  // Set by the page before the overlay enters the tree.
  engine::Ref<GameInfo> game_info;

  // --- components ---
  engine::ColorRect* _dim_rect = nullptr;
  engine::PanelContainer* _panel = nullptr;
  engine::Label* _title_label = nullptr;
  engine::PanelContainer* _game_icon_container = nullptr;
  GameIcon* _game_icon = nullptr;
  engine::Label* _instructions_label = nullptr;
  engine::CheckBox* _hide_toggle = nullptr;
  engine::Button* _start_button = nullptr;

  void _enter_tree() override;
  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  void _on_hide_toggled(bool hide);

  engine::Ref<engine::StyleBoxFlat> _panel_style, _icon_style;
};

}  // namespace app
