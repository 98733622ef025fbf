/*
 * Creates one toggle per entry of KEYS in a centred row and recolours them when the palette
 * changes. The toggles are bound to their settings by section and key at construction, so this
 * class handles no toggle events itself.
 */
#include "client/pages/home/g_sudoku/sudoku_settings.h"

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
// Parallel to kTexts and KEYS: index 1 joins "HintSameToggle", ":SUDOKU_HINT_SAME" and
// "hint_same". Reordering one array alone would put a wrong text on a setting.
constexpr std::array<const char*, 3> kNames{"HintGridToggle", "HintSameToggle", "HintErrorToggle"};
constexpr std::array<const char*, 3> kTexts{":SUDOKU_HINT_GRID", ":SUDOKU_HINT_SAME",
                                            ":SUDOKU_HINT_ERROR"};
}  // namespace

SudokuSettings::SudokuSettings(std::string name) : HBoxContainer(std::move(name)) {
  set_alignment(engine::BoxAlignment::kCenter);
  set_separation(16);
  for (size_t i = 0; i < _toggles.size(); ++i) {
    SettingToggle* t = add_new_child<SettingToggle>(kNames[i], "g_sudoku", KEYS[i], true);
    t->set_text(kTexts[i]);
    t->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
    t->set_custom_minimum_size({0, 48});
    t->set_h_size_flags(engine::kSizeExpandFill);
    _toggles[i] = t;
  }
}

void SudokuSettings::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (SettingToggle* t : _toggles) {
    t->set_self_modulate(palette->icon_color);
    // The same colour goes to the four states, so the text does not change when hovered or
    // pressed.
    for (const char* name :
         {"font_color", "font_pressed_color", "font_hover_color", "font_hover_pressed_color"})
      t->add_theme_color_override(name, palette->text_color);
  }
}

}  // namespace app
