#pragma once
// The sell panel of the album: every card owned more than once, and what its surplus copies
// bring at their rarity's price. Filled anew each time it pops up. A sale keeps one copy of each
// card, credits the coins and closes the panel with every pop-up that holds it. With a full
// wallet the coins could not be credited, so the sale is refused then.
#include <cstdint>
#include <vector>

#include "engine/render/style_box.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/popup_panel.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class TcgSellPanel : public engine::PopupPanel, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tcg/tcg_sell_panel";
  static constexpr int GRID_COLUMNS = 5;
  static constexpr float TILE_SIZE = 104;

  TcgSellPanel();

  engine::Label* _amount_label = nullptr;
  engine::GridContainer* _grid = nullptr;
  engine::Button* _cancel_button = nullptr;
  engine::Button* _sell_button = nullptr;
  std::vector<engine::Control*> _panels;
  std::vector<engine::Label*> _labels;

  // The amount computed at the last opening.
  int64_t amount() const { return _amount; }
  // Recomputes the list and the amount (done before every popup).
  void render();
  void sell();

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _about_to_popup() override { render(); }

 private:
  engine::Ref<engine::StyleBoxFlat> _panel_style;
  int64_t _amount = 0;
};

}  // namespace app
