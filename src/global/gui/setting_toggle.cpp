/*
 * Keeps a switch and a stored setting in step: user changes go to the setting through toggled, and
 * the setting's updates come back without raising toggled again, which stops the two from calling
 * each other in a loop.
 */
#include "global/gui/setting_toggle.h"

#include "global/services/app_settings_manager.h"

namespace app {

SettingToggle::SettingToggle(std::string name, std::string section, std::string key, bool fallback)
    : Toggle(std::move(name)),
      _section(std::move(section)),
      _key(std::move(key)),
      _fallback(fallback) {
  set_toggle_mode(true);
  use_switch_pictures();
  // Shown until ready, and kept if there is no settings manager or setting.
  set_pressed_no_signal(fallback);
}

void SettingToggle::_ready() {
  Toggle::_ready();
  AppSettingsManager* settings = AppSettingsManager::instance();
  _setting = settings ? settings->get_setting(_section, _key) : nullptr;
  if (!_setting) return;
  set_pressed_no_signal(_setting->get_value().as_bool(_fallback));
  toggled.connect(this, [this](bool on) {
    if (_setting) _setting->set_value(on);
  });
  _connection = _setting->updated.connect(
      this, [this](const engine::Variant& v) { set_pressed_no_signal(v.as_bool(_fallback)); });
}

void SettingToggle::_exit_tree() {
  if (_setting && _connection && AppSettingsManager::instance())
    _setting->updated.disconnect(_connection);
  // The toggled handler stays connected, so clearing the pointer is what stops later changes from
  // being stored.
  _setting = nullptr;
  _connection = 0;
  Toggle::_exit_tree();
}

}  // namespace app
