#pragma once
// Saves the current colours as a new palette under a typed name, for coins. The panel shows the
// current palette (never a tried-out one) on a swatch grid and on a small games tab.
#include <string>

#include "client/pages/home/games_tab.h"
#include "client/pages/home/palette_button.h"
#include "client/pages/home/palette_unlock_overlays.h"
#include "engine/ui/line_edit.h"

namespace app {

class PaletteCreateOverlay : public PricedConfirmOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/palette_create_overlay";
  explicit PaletteCreateOverlay(std::string name = "PaletteCreateOverlay");

  PaletteGrid* _preview = nullptr;
  engine::Control* _games_tab_frame = nullptr;
  GamesTab* _games_tab = nullptr;
  engine::LineEdit* _name_edit = nullptr;

  void _enter_tree() override;
  void _ready() override;

 protected:
  // Pays, names the current palette and adds it; a refused name keeps the price (the panel stays).
  void _confirm() override;

 private:
  void _paint_current();
  engine::Task<> _paint_current_next_frame_async();
  engine::Task<> _painting;
};

}  // namespace app
