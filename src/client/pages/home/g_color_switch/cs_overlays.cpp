/*
 * Adds one endless switch to the shared configuration panel and turns its position into the "mode"
 * entry of the start data.
 */
#include "client/pages/home/g_color_switch/cs_overlays.h"

#include "game/mode.h"
#include "global/gui/gui_style.h"

namespace app {

CsConfigOverlay::CsConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_COLOR_SWITCH_TITLE";
  _endless_toggle = _options->add_new_child<Toggle>("EndlessToggle");
  _endless_toggle->set_toggle_mode(true);
  _endless_toggle->use_switch_pictures();
  _endless_toggle->set_text(":G_COLOR_SWITCH_ENDLESS");
  _endless_toggle->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  // Only the height is fixed; a minimum width of 0 leaves the width to the container.
  _endless_toggle->set_custom_minimum_size({0, 56});
  _endless_toggle->set_text_alignment(engine::HorizontalAlignment::kLeft);
  _icons.push_back(_endless_toggle);
}

engine::Dictionary CsConfigOverlay::_build_start_data() {
  // Read when the start data is built, so flipping the switch earlier has no effect of its own.
  const bool endless = _endless_toggle->is_pressed();
  return {{"mode", engine::Variant(endless ? Mode::ENDLESS : Mode::NORMAL)}};
}

}  // namespace app
