#pragma once
// The Snake controls panel: one switch between steering by swipes (off) and by the four buttons
// (on), showing and setting "g_snake" "button_mode" and following every change of it.
#include <string>

#include "engine/ui/box_container.h"
#include "global/gui/setting_toggle.h"

namespace app {

class SnakeSettings : public engine::VBoxContainer {
 public:
  static constexpr const char* SECTION = "g_snake";
  static constexpr const char* KEY = "button_mode";

  explicit SnakeSettings(std::string name = "SnakeSettings");

  SettingToggle* _button_mode_toggle = nullptr;
};

}  // namespace app
