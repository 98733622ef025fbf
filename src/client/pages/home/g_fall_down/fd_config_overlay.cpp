/*
 * Offers one switch, endless or not, and turns it into the "mode" entry of the start data.
 */
#include "client/pages/home/g_fall_down/fd_config_overlay.h"

#include "game/mode.h"
#include "global/gui/gui_style.h"

namespace app {

FdConfigOverlay::FdConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_FALL_DOWN_TITLE";
  _endless_toggle = _options->add_new_child<Toggle>("EndlessToggle");
  _endless_toggle->set_toggle_mode(true);
  _endless_toggle->use_switch_pictures();
  _endless_toggle->set_text(":ENDLESS");
  _endless_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _endless_toggle->set_custom_minimum_size({0, 56});
  _endless_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
  _icons.push_back(_endless_toggle);
}

engine::Dictionary FdConfigOverlay::_build_start_data() {
  // Read when the data is built, so the switch's position at that moment decides: pressed gives
  // `Mode::ENDLESS`, otherwise `Mode::NORMAL`.
  return {{"mode", engine::Variant(_endless_toggle->is_pressed() ? Mode::ENDLESS : Mode::NORMAL)}};
}

}  // namespace app
