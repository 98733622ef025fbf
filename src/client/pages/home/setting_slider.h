#pragma once
// A slider bound to one whole-number setting (the volumes, 0 to 100): a title, the value and a
// reset button above the slider. Moving the slider writes the setting; the reset button, shown
// only while the value differs from the default, puts the default back. Every change of the
// setting, from here or elsewhere, is shown; the connection is dropped when the slider leaves.
#include <cstdint>
#include <string>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "global/gui/grabber_slider.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class Setting;
}

namespace app {

class SettingSlider : public engine::VBoxContainer, public PaletteReceiver {
 public:
  static constexpr float KNOB_SIZE = 40;

  SettingSlider(std::string name, std::string section, std::string key, std::string title);

  // --- exported ---
  std::string section;
  std::string key;
  std::string title;

  // --- components ---
  engine::Label* _title_label = nullptr;
  engine::Button* _reset_button = nullptr;
  engine::Label* _value_label = nullptr;
  GrabberSlider* _slider = nullptr;

  engine::Setting* get_setting() const { return _setting; }
  // Shows `value`: its label, the reset button when it is not the default, the slider.
  void render(int64_t value);

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _exit_tree() override;

 private:
  engine::Setting* _setting = nullptr;
  uint64_t _connection = 0;
};

}  // namespace app
