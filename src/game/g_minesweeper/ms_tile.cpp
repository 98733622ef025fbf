/*
 * Keeps a tile's colours in step with its value, gradient and palette, and paints them. The
 * setters store their input and call refresh(), which derives the fill and outline colours and
 * queues a redraw. _draw() computes no colours of its own: it reads the stored ones and picks
 * between picture, digit and bare box.
 */
#include "game/g_minesweeper/ms_tile.h"

#include <string>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "game/g_minesweeper/ms_button.h"
#include "game/g_minesweeper/ms_rules.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
const engine::Ref<engine::Font>& tile_font() {
  static engine::Ref<engine::Font> font = engine::Font::get_system_font("zh_CN", true);
  return font;
}
}  // namespace

MsTile::MsTile(int r, int c, engine::Ref<engine::Gradient> gradient)
    : BaseButton("Tile_" + std::to_string(r) + "_" + std::to_string(c)),
      row(r),
      col(c),
      _gradient(std::move(gradient)) {
  set_play_click(false);
  set_size({SIZE, SIZE});
  _digit_color = Palette().icon_color;
  _box = engine::make_ref<engine::StyleBoxFlat>();
  _box->set_corner_radius_all(8);
  // Must follow the creation of _box, which refresh() dereferences.
  refresh();
}

void MsTile::set_value(int value) {
  if (value < 0 || value > MsField::MINE_VALUE) {
    engine::log_error("Invalid value %d for tile %d,%d", value, row, col);
    return;
  }
  if (value == _value) return;
  _value = value;
  refresh();
}

void MsTile::set_gradient(engine::Ref<engine::Gradient> gradient) {
  _gradient = std::move(gradient);
  refresh();
}

void MsTile::refresh() {
  // Value 0 samples the ramp at 0, 3 at 3/9 and the mine at 1; without a ramp the default
  // palette's colour 4 stands in.
  _color =
      _gradient ? _gradient->sample(float(_value) / float(MsField::MINE_VALUE)) : Palette().color_4;
  _outline_color = Palette::modulate_against(_color);
  _box->set_bg_color(_color);
  queue_redraw();
}

void MsTile::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _digit_color = palette->icon_color;
  refresh();
}

void MsTile::_draw(engine::Canvas& canvas) {
  canvas.draw_style_box(*_box, engine::Rect2({}, get_size()));
  if (_value == MsField::MINE_VALUE) {
    if (engine::Texture* mine = ms_mine_texture().get()) {
      const float inset = SIZE * 0.12f;
      canvas.draw_texture_rect(mine,
                               engine::Rect2(inset, inset, SIZE - 2 * inset, SIZE - 2 * inset),
                               false, _digit_color);
    }
    // Returns even when the texture is missing, so a mine is never drawn as the digit 9.
    return;
  }
  if (_value == 0) return;
  const auto& font = tile_font();
  if (!font) return;
  // Centres the line's box rather than the glyph: ascent 30 and descent 10 give (48 + 30 - 10) / 2
  // = 34, leaving 4 pixels above and below.
  const float baseline = (SIZE + font->get_ascent(FONT_SIZE) - font->get_descent(FONT_SIZE)) / 2;
  canvas.draw_string(font, {0, baseline}, std::to_string(_value), FONT_SIZE, _digit_color,
                     engine::HorizontalAlignment::kCenter, SIZE, OUTLINE_SIZE, _outline_color);
}

}  // namespace app
