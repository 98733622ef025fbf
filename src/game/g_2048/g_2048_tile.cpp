/*
 * Works out a tile's text and colours when its index or palette changes, so that drawing only
 * reads stored results. set_index and apply_palette both end in _refresh, which samples the
 * gradient and queues the redraw.
 */
#include "game/g_2048/g_2048_tile.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "game/g_2048/g_2048_rules.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// Looked up on the first draw and then shared by all tiles.
const engine::Ref<engine::Font>& tile_font() {
  static engine::Ref<engine::Font> font = engine::Font::get_system_font("zh_CN", true);
  return font;
}

}  // namespace

G2048Tile::G2048Tile() : Node2D("G2048Tile") {
  const Palette defaults;
  gradient = engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 0.5f, 1.0f},
      std::vector<engine::Color>{defaults.color_3, defaults.color_2, defaults.color_1});
  _font_color = defaults.icon_color;
  _box = engine::make_ref<engine::StyleBoxFlat>();
  _box->set_corner_radius_all(CORNER_RADIUS);
  _refresh();
}

void G2048Tile::set_index(int index) {
  // A new tile already stands at index 1 with its text and colours set, so set_index(1) can return
  // here.
  if (index == _index) return;
  _index = index;
  // An index below 1 is shown as 2 rather than 0.
  _text = std::to_string(G2048Rules::value_of(std::max(index, 1)));
  _refresh();
}

int G2048Tile::get_label_font_size() const {
  return _text.size() >= 5 ? small_font_size : normal_font_size;
}

void G2048Tile::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // The gradient is a public field, so its three stops are checked before they are set.
  if (gradient && gradient->get_point_count() >= 3) {
    gradient->set_color(0, palette->color_3);
    gradient->set_color(1, palette->color_2);
    gradient->set_color(2, palette->color_1);
  }
  _font_color = palette->icon_color;
  _refresh();
}

void G2048Tile::_refresh() {
  // Index 9 gives 8 / 16 = 0.5, the middle stop.
  const float at = float(std::clamp(_index, 1, MAX_INDEX) - 1) / float(MAX_INDEX - 1);
  _color = gradient ? gradient->sample(at) : engine::colors::kWhite;
  _outline_color = Palette::modulate_against(_color);
  _box->set_bg_color(_color);
  queue_redraw();
}

void G2048Tile::_draw(engine::Canvas& canvas) {
  const float half = SIZE / 2;
  canvas.draw_style_box(*_box, engine::Rect2(-half, -half, SIZE, SIZE));
  const auto& font = tile_font();
  if (!font) return;
  const int size = get_label_font_size();
  // With an ascent of 40 and a descent of 10 the baseline lies at 15, so the text spans -25 to 25
  // around the origin.
  const float baseline = (font->get_ascent(size) - font->get_descent(size)) / 2;
  canvas.draw_string(font, {-half, baseline}, _text, size, _font_color,
                     engine::HorizontalAlignment::kCenter, SIZE, OUTLINE_SIZE, _outline_color);
}

}  // namespace app
