#include "client/pages/home/g_snake/snake_settings.h"

#include "global/gui/gui_style.h"
#include "global/services/app_settings_manager.h"

namespace app {

SnakeSettings::SnakeSettings(std::string name) : VBoxContainer(std::move(name)) {
  _button_mode_toggle = add_new_child<Toggle>("ButtonModeToggle");
  _button_mode_toggle->set_toggle_mode(true);
  _button_mode_toggle->use_switch_pictures();
  _button_mode_toggle->set_text(":SNAKE_BUTTON_MODE");
  _button_mode_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _button_mode_toggle->set_custom_minimum_size({0, 56});
  _button_mode_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
}

void SnakeSettings::_ready() {
  VBoxContainer::_ready();
  AppSettingsManager* settings = AppSettingsManager::instance();
  _setting = settings ? settings->get_setting(SECTION, KEY) : nullptr;
  if (!_setting) return;
  _button_mode_toggle->set_pressed_no_signal(_setting->get_value().as_bool(false));
  _button_mode_toggle->toggled.connect(this, [this](bool on) {
    if (_setting) _setting->set_value(on);
  });
  _connection = _setting->updated.connect(this, [this](const engine::Variant& v) {
    _button_mode_toggle->set_pressed_no_signal(v.as_bool(false));
  });
}

void SnakeSettings::_exit_tree() {
  if (_setting && _connection && AppSettingsManager::instance())
    _setting->updated.disconnect(_connection);
  _setting = nullptr;
  _connection = 0;
  VBoxContainer::_exit_tree();
}

}  // namespace app
