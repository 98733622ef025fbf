#pragma once
// The three switches of the board's marks, for the settings "g_sudoku"/hint_grid (shade the row,
// column and box), hint_same (mark the same digit) and hint_error (mark clashes). Each shows its
// setting when ready, sets it when toggled and follows it when it changes elsewhere.
#include <array>

#include "engine/ui/box_container.h"
#include "global/gui/setting_toggle.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SudokuSettings : public engine::HBoxContainer, public PaletteReceiver {
 public:
  static constexpr std::array<const char*, 3> KEYS{"hint_grid", "hint_same", "hint_error"};

  explicit SudokuSettings(std::string name = "SudokuSettings");

  // In the order of KEYS: "HintGridToggle", "HintSameToggle", "HintErrorToggle".
  std::array<SettingToggle*, 3> _toggles{};

  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app
