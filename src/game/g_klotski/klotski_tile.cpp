/*
 * Paints one tile and passes presses on its button up to the board. The content is either a number
 * or a picture piece, and whichever setter ran last decides what _draw shows. Colours come from a
 * default palette until apply_palette brings another.
 */
#include "game/g_klotski/klotski_tile.h"

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

const engine::Ref<engine::Font>& tile_font() {
  // Fetched on first use and then shared by all tiles; _draw copes with a null font by leaving out
  // the number.
  static engine::Ref<engine::Font> font = engine::Font::get_system_font("zh_CN", true);
  return font;
}

}  // namespace

KlotskiTile::KlotskiTile() : Node2D("KlotskiTile") {
  const Palette defaults;
  _panel = gui_style::rounded(defaults.color_3, 12, 0);
  _font_color = defaults.icon_color;
  _button = add_new_child<engine::Button>("Button");
  _button->set_play_click(true);
  auto empty = engine::make_ref<engine::StyleBoxEmpty>();
  // The button only takes input, so its box is emptied in each of these states and the tile's own
  // drawing stays visible.
  for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
    _button->add_theme_stylebox_override(s, empty);
}

void KlotskiTile::_ready() {
  if (!get_parent()) engine::log_error("Parent board not found");
  // The tile sends itself along, so the listener can look up its current row and column.
  _button->pressed.connect(this, [this] { pressed.emit(this); });
}

void KlotskiTile::set_size(float tile_size, int font_size) {
  _size = tile_size;
  _font_size = font_size;
  // The tile's origin is its centre, while the button is placed by its top left corner, hence the
  // shift by half a tile.
  _button->set_position({-tile_size / 2, -tile_size / 2});
  _button->set_size({tile_size, tile_size});
  queue_redraw();
}

void KlotskiTile::set_value(int value) {
  _index = value - 1;
  // _draw tests the texture first, so it has to be dropped for the number to show.
  _texture = nullptr;
  _text = std::to_string(value);
  queue_redraw();
}

void KlotskiTile::set_texture(const engine::Ref<engine::Texture>& texture, int index,
                              const engine::Rect2& region) {
  _index = index;
  _texture = texture;
  _region = region;
  _text.clear();
  queue_redraw();
}

void KlotskiTile::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _panel->set_bg_color(palette->color_3);
  _font_color = palette->icon_color;
  queue_redraw();
}

void KlotskiTile::_draw(engine::Canvas& canvas) {
  const float half = _size / 2;
  const engine::Rect2 rect(-half, -half, _size, _size);
  if (_texture) {
    canvas.draw_texture_rect_region(_texture.get(), rect, _region);
    return;
  }
  canvas.draw_style_box(*_panel, rect);
  const auto& font = tile_font();
  if (!font) return;
  // Centres the line box on the tile. With an ascent of 40 and a descent of 10 the baseline lies
  // 15 below the centre, and the text reaches from -25 to 25.
  const float baseline = (font->get_ascent(_font_size) - font->get_descent(_font_size)) / 2;
  canvas.draw_string(font, {-half, baseline}, _text, _font_size, _font_color,
                     engine::HorizontalAlignment::kCenter, _size);
}

}  // namespace app
