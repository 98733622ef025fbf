/*
 * Ties a slider to one setting in a loop that ends by itself. Moving the slider writes the
 * setting, the setting's updated signal calls render, and render moves the slider without a
 * signal. The reset button joins the same loop by resetting the setting. The setting is looked up
 * in _ready and let go in _exit_tree.
 */
#include "client/pages/home/setting_slider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/io/settings_manager.h"
#include "global/gui/gui_style.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"

namespace app {

SettingSlider::SettingSlider(std::string name, std::string section_, std::string key_,
                             std::string title_)
    : VBoxContainer(std::move(name)),
      section(std::move(section_)),
      key(std::move(key_)),
      title(std::move(title_)) {
  set_separation(4);
  auto* row = add_new_child<engine::HBoxContainer>("TitleRow");
  row->set_separation(12);
  // As tall as the reset button, so the rows below stay put when it shows.
  row->set_custom_minimum_size({0, 44});
  _title_label = row->add_new_child<engine::Label>("TitleLabel");
  _title_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _title_label->set_h_size_flags(engine::kSizeExpandFill);
  _title_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _reset_button = row->add_new_child<engine::Button>("ResetButton", ":RESET_VALUE");
  _reset_button->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _reset_button->set_custom_minimum_size({0, 44});
  _value_label = row->add_new_child<engine::Label>("ValueLabel");
  _value_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _value_label->set_custom_minimum_size({64, 0});
  _value_label->set_horizontal_alignment(engine::HorizontalAlignment::kRight);
  _value_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);

  _slider = add_new_child<GrabberSlider>("Slider");
  _slider->set_custom_minimum_size({0, 52});
  _slider->set_min(0);
  _slider->set_max(100);
  _slider->set_step(1);
  _slider->add_knob(KNOB_SIZE);
}

void SettingSlider::_ready() {
  VBoxContainer::_ready();
  // Read here and not in the constructor, so a title changed before the slider joins the tree
  // still counts.
  _title_label->set_text(title);
  AppSettingsManager* settings = AppSettingsManager::instance();
  _setting = settings ? settings->get_setting(section, key) : nullptr;
  // With no setting nothing gets connected, so moving the slider writes nothing.
  if (!_setting) {
    engine::log_error("SettingSlider is not set up.");
    return;
  }
  _connection =
      _setting->updated.connect(this, [this](const engine::Variant& v) { render(v.as_int()); });
  // A refused value (outside 0..100) leaves the setting as it was, so the slider goes back.
  _slider->value_changed.connect(this, [this](double v) {
    // Rounds to the nearest whole number, so 49.6 is written as 50. On a refusal render is called
    // directly with the value the setting still holds.
    if (_setting && !_setting->set_value(int64_t(std::lround(v))))
      render(_setting->get_value().as_int());
  });
  _reset_button->pressed.connect(this, [this] {
    if (_setting) _setting->reset();
  });
  // The updated signal tells only of later changes, so the present value is drawn once by hand.
  render(_setting->get_value().as_int());
}

void SettingSlider::_exit_tree() {
  // The pointer is used only while the settings manager exists, since the setting comes from it.
  if (_setting && _connection && AppSettingsManager::instance())
    _setting->updated.disconnect(_connection);
  // With this null, get_setting returns null and the slider and reset handlers do nothing.
  _setting = nullptr;
  _connection = 0;
  VBoxContainer::_exit_tree();
}

void SettingSlider::render(int64_t value) {
  _value_label->set_text(std::to_string(value));
  // With a default of 80, a value of 80 hides the reset button and 79 shows it. Without a setting
  // the button stays hidden.
  const bool at_default = _setting && _setting->get_default().as_int() == value;
  _reset_button->set_visible(_setting && !at_default);
  // Moved without a signal: the setting already holds the value.
  _slider->set_value_no_signal(double(value));
}

void SettingSlider::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (engine::Label* l : {_title_label, _value_label})
    l->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app
