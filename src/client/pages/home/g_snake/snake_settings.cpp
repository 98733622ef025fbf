/*
 * Builds the one-switch panel: the constructor hands SECTION and KEY to a SettingToggle, so the
 * panel itself keeps no copy of the setting's value.
 */
#include "client/pages/home/g_snake/snake_settings.h"

#include "global/gui/gui_style.h"

namespace app {

SnakeSettings::SnakeSettings(std::string name) : VBoxContainer(std::move(name)) {
  _button_mode_toggle = add_new_child<SettingToggle>("ButtonModeToggle", SECTION, KEY);
  _button_mode_toggle->set_text(":SNAKE_BUTTON_MODE");
  _button_mode_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _button_mode_toggle->set_custom_minimum_size({0, 56});
  _button_mode_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
}

}  // namespace app
