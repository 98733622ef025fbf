/*
 * Two signal handlers mirror the toggle and the setting, and the setting's side writes the toggle
 * without a signal, so its change is not stored back.
 */
#include "client/components/setting_toggle_link.h"

#include "global/services/app_settings_manager.h"

namespace app {

void SettingToggleLink::link(engine::Object* owner, Toggle* toggle, engine::Setting* setting,
                             bool fallback) {
  // Drops an earlier setting's connection first; its id would otherwise be overwritten and could
  // not be disconnected.
  unlink();
  _setting = setting;
  if (!setting || !toggle) return;
  toggle->set_pressed_no_signal(setting->get_value().as_bool(fallback));
  toggle->toggled.connect(owner, [setting](bool on) { setting->set_value(on); });
  _connection = setting->updated.connect(owner, [toggle, fallback](const engine::Variant& v) {
    toggle->set_pressed_no_signal(v.as_bool(fallback));
  });
}

void SettingToggleLink::unlink() {
  // Settings go with their manager: without one there is nothing left to disconnect from.
  if (_setting && _connection && AppSettingsManager::instance())
    _setting->updated.disconnect(_connection);
  _setting = nullptr;
  _connection = 0;
}

}  // namespace app
