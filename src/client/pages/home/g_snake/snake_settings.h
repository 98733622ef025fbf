#pragma once
// The Snake controls panel: one switch between steering by swipes (off) and by the four buttons
// (on), showing and setting "g_snake" "button_mode" and following every change of it.
#include <cstdint>
#include <string>

#include "engine/io/settings_manager.h"
#include "engine/ui/box_container.h"
#include "global/gui/toggle.h"

namespace app {

class SnakeSettings : public engine::VBoxContainer {
 public:
  static constexpr const char* SECTION = "g_snake";
  static constexpr const char* KEY = "button_mode";

  explicit SnakeSettings(std::string name = "SnakeSettings");

  Toggle* _button_mode_toggle = nullptr;

  void _ready() override;
  void _exit_tree() override;

 private:
  engine::Setting* _setting = nullptr;
  uint64_t _connection = 0;
};

}  // namespace app
