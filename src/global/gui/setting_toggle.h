#pragma once
// A switch bound to one on/off setting: it shows the setting when ready, stores every change of
// the switch into it, and follows changes made elsewhere until it leaves the tree.
#include <cstdint>
#include <string>

#include "engine/io/settings_manager.h"
#include "global/gui/toggle.h"

namespace app {

class SettingToggle : public Toggle {
 public:
  SettingToggle(std::string name, std::string section, std::string key, bool fallback = false);

  engine::Setting* get_setting() const { return _setting; }

  void _ready() override;
  void _exit_tree() override;

 private:
  std::string _section;
  std::string _key;
  bool _fallback = false;
  engine::Setting* _setting = nullptr;
  uint64_t _connection = 0;
};

}  // namespace app
