#pragma once
// The hint switch of Quick 100, bound to the setting "g_quick_100" "hint".
#include <string>

#include "global/gui/setting_toggle.h"

namespace app {

class Q100Settings : public SettingToggle {
 public:
  explicit Q100Settings(std::string name = "Q100Settings")
      : SettingToggle(std::move(name), "g_quick_100", "hint") {}
};

}  // namespace app
