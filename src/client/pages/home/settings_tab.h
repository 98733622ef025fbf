#pragma once
// The settings tab of the home page: the account (name, avatar, logout; only on a channel with
// accounts), the language, the vibration, animation and zoom switches, the three volume sliders
// and the reset of all game data. It follows its four settings whoever changes them (each change
// is toasted) and stops listening when it leaves the tree. Logging out is the home page's: the
// tab only asks for it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/pages/home/setting_slider.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/render/image.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "global/gui/tab.h"
#include "global/gui/toggle.h"
#include "global/services/palettes/palette_receiver.h"

namespace engine {
class Setting;
class StyleBoxFlat;
}  // namespace engine

namespace app {

class SettingsTab : public Tab, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/home/settings_tab";
  static constexpr float AVATAR_SIZE = 96;

  explicit SettingsTab(std::string name = "SettingsTab");

  // --- components ---
  engine::Label* _title_label = nullptr;
  engine::PanelContainer* _account_settings = nullptr;
  engine::Label* _user_label = nullptr;
  engine::TextureRect* _avatar = nullptr;
  engine::Button* _logout_button = nullptr;
  engine::Label* _locale_label = nullptr;
  engine::OptionButton* _locale_option_button = nullptr;
  Toggle* _vibration_toggle = nullptr;
  Toggle* _animation_toggle = nullptr;
  Toggle* _zoom_toggle = nullptr;
  // The volumes: master, music, effects.
  std::array<SettingSlider*, 3> _sliders{};
  engine::Button* _reset_button = nullptr;

  engine::Signal<> logout_requested;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _exit_tree() override;

 private:
  // The setting and this tab's connection to it.
  struct Binding {
    engine::Setting* setting = nullptr;
    uint64_t connection = 0;
  };
  enum BindingIndex { kLocale, kVibration, kAnimation, kZoom, kBindingCount };

  Toggle* _add_switch(engine::VBoxContainer* rows, const char* node, const char* text);
  void _bind(BindingIndex index, const char* section, const char* key,
             void (SettingsTab::*on_change)(const engine::Variant&));
  void _set_setting(BindingIndex index, const engine::Variant& value);

  void _locale_changed(const engine::Variant& value);
  void _vibration_changed(const engine::Variant& value);
  void _animation_changed(const engine::Variant& value);
  void _zoom_changed(const engine::Variant& value);
  void _select_locale(const std::string& code);
  engine::Task<> _set_zoom_async(bool on);
  engine::Task<> _load_avatar_async();
  void _reset_data();

  std::array<Binding, kBindingCount> _bindings{};
  std::vector<engine::Label*> _labels;
  std::vector<Toggle*> _switches;
  engine::Ref<engine::StyleBoxFlat> _account_style;
};

}  // namespace app
