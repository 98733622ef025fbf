/*
 * Shows one number on a button whose two style boxes are made once and recoloured in place by
 * apply_palette(). _ready() picks the look that later palettes are applied to. flash_error() and
 * _process() form a small timer that runs frames just while the tint is on.
 */
#include "game/g_schulte_table/schulte_cell.h"

#include <string>

#include "global/gui/gui_style.h"

namespace app {

namespace {
constexpr float kRadius = 14;
}

SchulteCell::SchulteCell(engine::Random* random) : Button("SchulteCell"), _random(random) {
  _normal = gui_style::rounded(engine::Color{1, 1, 1, 1}, kRadius, 4);
  _pressed = gui_style::rounded(engine::Color{1, 1, 1, 1}, kRadius, 4);
  // Each box serves two states, so recolouring _normal changes the hovered button as well.
  add_theme_stylebox_override("normal", _normal);
  add_theme_stylebox_override("hover", _normal);
  add_theme_stylebox_override("pressed", _pressed);
  add_theme_stylebox_override("hover_pressed", _pressed);
  add_theme_stylebox_override("focus", gui_style::no_focus());
  set_clip_text(true);
}

void SchulteCell::set_value(int v) {
  value = v;
  set_name("SchulteCell" + std::to_string(v));
  set_text(std::to_string(v));
}

void SchulteCell::set_font_size(int font_size) {
  add_theme_font_size_override("font_size", font_size);
}

void SchulteCell::_ready() {
  set_process(false);
  // Without a random source or themes the look stays 0.
  if (_random && !themes.empty()) _look = int(_random->below(themes.size()));
}

void SchulteCell::flash_error() {
  // A repeat restarts the time: a second error 0.1 s after the first keeps the tint until 0.3 s.
  _error_left = ERROR_TIME;
  set_modulate(ERROR_TINT);
  set_process(true);
}

void SchulteCell::_process(double delta) {
  _error_left -= delta;
  if (_error_left > 0) return;
  _error_left = 0;
  set_modulate(engine::Color{1, 1, 1, 1});
  set_process(false);
}

void SchulteCell::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette || themes.empty()) return;
  // The modulo keeps the index valid if themes shrank after _ready(): look 4 of 3 themes becomes
  // 1.
  const Look& look = themes[size_t(_look) % themes.size()];
  const engine::Color fill = palette->get_color(look.fill);
  _normal->set_bg_color(fill);
  _pressed->set_bg_color(Palette::modulate_against(fill));
  const engine::Color text = Palette::readable_against(palette->get_color(look.text), fill);
  for (const char* name : {"font_color", "font_hover_color", "font_pressed_color",
                           "font_hover_pressed_color", "font_focus_color"})
    add_theme_color_override(name, text);
  queue_redraw();
}

}  // namespace app
