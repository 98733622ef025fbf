/*
 * Supplies two small Tetris controls: a column of switches bound to stored settings, and a preview
 * that draws one piece type. The switches come from one helper, so they differ only in key,
 * default and text. The preview takes its shape from TetrisRules and works out its scale and
 * position from the control's size on every draw.
 */
#include "client/pages/home/g_tetris/tetris_settings.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "game/g_tetris/g_tetris_rules.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// The fallback is the setting's default: button mode starts off, the drop hint on.
SettingToggle* add_switch(engine::Node* parent, const char* name, const char* key, bool fallback,
                          const char* text) {
  auto* t = parent->add_new_child<SettingToggle>(name, "g_tetris", key, fallback);
  t->set_text(text);
  t->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  t->set_custom_minimum_size({0, 56});
  t->set_text_alignment(engine::HorizontalAlignment::kLeft);
  return t;
}

}  // namespace

TetrisSettings::TetrisSettings(std::string name) : VBoxContainer(std::move(name)) {
  set_separation(8);
  _button_mode_toggle =
      add_switch(this, "ButtonModeToggle", "button_mode", false, ":G_TETRIS_BUTTON_MODE");
  _drop_hint_toggle = add_switch(this, "DropHintToggle", "drop_hint", true, ":G_TETRIS_DROP_HINT");
}

void TetrisSettings::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (SettingToggle* t : {_button_mode_toggle, _drop_hint_toggle}) {
    t->set_self_modulate(palette->icon_color);
    // All four states get the same colour, so the text does not change when a switch is hovered or
    // pressed.
    for (const char* name :
         {"font_color", "font_pressed_color", "font_hover_color", "font_hover_pressed_color"})
      t->add_theme_color_override(name, palette->text_color);
  }
}

TetrisPieceDisplay::TetrisPieceDisplay(int type, std::string name)
    : Control(std::move(name)), type(type), color(engine::colors::kWhite) {
  set_mouse_filter(kMouseFilterIgnore);
}

// One style box is shared by all previews, so its colour has to be set on each draw before the
// tiles.
void TetrisPieceDisplay::_draw(engine::Canvas& canvas) {
  static const engine::Ref<engine::StyleBoxFlat> box = [] {
    auto b = engine::make_ref<engine::StyleBoxFlat>();
    b->set_corner_radius_all(6);
    return b;
  }();
  box->set_bg_color(color);
  // The shape upright, centred in the control by its cells' bounding box.
  const TetrisRules::Cells cells = TetrisRules::cells(TetrisRules::spawn(type));
  // The start values lie outside any piece's cells, so the first cell replaces them all.
  int min_c = 99, max_c = -99, min_r = 99, max_r = -99;
  for (const auto& c : cells) {
    min_c = std::min(min_c, c.col), max_c = std::max(max_c, c.col);
    min_r = std::min(min_r, c.row), max_r = std::max(max_r, c.row);
  }
  const engine::Vector2 size = get_size();
  // Leaves room for four by two cells plus a quarter cell on each side. A 90 by 50 control gives
  // cells of 20; a shape three wide and two high is then 60 by 40 and starts at (15, 5).
  const float cell = std::min(size.x / 4.5f, size.y / 2.5f);
  const float w = float(max_c - min_c + 1) * cell;
  const float h = float(max_r - min_r + 1) * cell;
  const float x0 = (size.x - w) / 2;
  const float y0 = (size.y - h) / 2;
  // Rows count upwards while the canvas counts down, hence max_r minus the row. Each tile is inset
  // by 2 px, so a cell of 20 shows a tile of 16 with a gap of 4 to its neighbour.
  for (const auto& c : cells)
    canvas.draw_style_box(*box,
                          engine::Rect2(x0 + float(c.col - min_c) * cell + 2,
                                        y0 + float(max_r - c.row) * cell + 2, cell - 4, cell - 4));
}

}  // namespace app
