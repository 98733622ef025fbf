#pragma once
// Ties a toggle to a boolean setting both ways: the toggle shows the setting, toggling it
// stores the new value, and a change made elsewhere moves the toggle (without a signal).
// unlink() (from the owner's _exit_tree) stops following the setting.
#include <cstdint>

#include "engine/io/settings_manager.h"
#include "global/gui/toggle.h"

namespace app {

class SettingToggleLink {
 public:
  // `owner` holds the connections; a null setting links nothing.
  void link(engine::Object* owner, Toggle* toggle, engine::Setting* setting, bool fallback);
  void unlink();
  engine::Setting* setting() const { return _setting; }

 private:
  engine::Setting* _setting = nullptr;
  uint64_t _connection = 0;
};

}  // namespace app
