/*
 * Builds a fixed-size rounded panel that ignores the mouse, white so that a tint shows as its own
 * colour.
 */
#include "game/g_memory_key/mk_indicator.h"

#include "global/gui/gui_style.h"

namespace app {

MKIndicator::MKIndicator() : Panel("MKIndicator") {
  set_custom_minimum_size({SIZE, SIZE});
  set_mouse_filter(kMouseFilterIgnore);
  add_theme_stylebox_override("panel", gui_style::rounded(engine::Color{1, 1, 1, 1}, SIZE / 3, 0));
}

}  // namespace app
