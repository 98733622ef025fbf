#include "client/pages/home/g_sudoku/sudoku_settings.h"

#include "global/gui/gui_style.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr std::array<const char*, 3> kNames{"HintGridToggle", "HintSameToggle", "HintErrorToggle"};
constexpr std::array<const char*, 3> kTexts{":SUDOKU_HINT_GRID", ":SUDOKU_HINT_SAME",
                                            ":SUDOKU_HINT_ERROR"};
}  // namespace

SudokuSettings::SudokuSettings(std::string name) : HBoxContainer(std::move(name)) {
  set_alignment(engine::BoxAlignment::kCenter);
  set_separation(16);
  for (size_t i = 0; i < _toggles.size(); ++i) {
    Toggle* t = add_new_child<Toggle>(kNames[i]);
    t->use_switch_pictures();
    t->set_pressed_no_signal(true);
    t->set_text(kTexts[i]);
    t->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
    t->set_custom_minimum_size({0, 48});
    t->set_h_size_flags(engine::kSizeExpandFill);
    _toggles[i] = t;
  }
}

void SudokuSettings::_ready() {
  HBoxContainer::_ready();
  AppSettingsManager* settings = AppSettingsManager::instance();
  for (size_t i = 0; i < _toggles.size(); ++i)
    _links[i].link(this, _toggles[i],
                   settings ? settings->get_setting("g_sudoku", KEYS[i]) : nullptr, true);
}

void SudokuSettings::_exit_tree() {
  for (SettingToggleLink& link : _links) link.unlink();
  HBoxContainer::_exit_tree();
}

void SudokuSettings::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (Toggle* t : _toggles) {
    t->set_self_modulate(palette->icon_color);
    for (const char* name :
         {"font_color", "font_pressed_color", "font_hover_color", "font_hover_pressed_color"})
      t->add_theme_color_override(name, palette->text_color);
  }
}

}  // namespace app
