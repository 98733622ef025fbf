/*
 * Shows coloured layers up to a level that may be fractional, under a glass outline and a cap.
 * `layers` holds the tube's contents while `_drawn` and `_visual_count` hold what is painted, so a
 * pour can show something else until set_layers or setup brings them back together. Colour indexes
 * become colours through layer_color, which depends on both the palette and the colour span.
 * Geometry comes from the current size, shared by the drawing and the screen points offered to
 * callers.
 */
#include "game/g_liquid_sort/liquid_tube.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "game/g_liquid_sort/liquid_model.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

// Component by component, alpha included, unclamped.
Color push_away(const Color& from, const Color& other, float amount) {
  // Continues the line from `other` through `from`: channels 0.5 and 0.3 with amount 0.5 give 0.6.
  return {from.r + (from.r - other.r) * amount, from.g + (from.g - other.g) * amount,
          from.b + (from.b - other.b) * amount, from.a + (from.a - other.a) * amount};
}

}  // namespace

LiquidTube::LiquidTube() : Control("LiquidTube") {
  _glass = engine::make_ref<engine::StyleBoxFlat>();
  _glass->set_border_width_all(2);
  _glass->set_corner_radius(engine::kCornerTopLeft, GLASS_TOP_RADIUS);
  _glass->set_corner_radius(engine::kCornerTopRight, GLASS_TOP_RADIUS);
  _glass->set_corner_radius(engine::kCornerBottomLeft, GLASS_BOTTOM_RADIUS);
  _glass->set_corner_radius(engine::kCornerBottomRight, GLASS_BOTTOM_RADIUS);
  _glass->set_corner_detail(CORNER_STEPS);
  _cap = engine::make_ref<engine::StyleBoxFlat>();
  _cap->set_corner_radius_all(CAP_RADIUS);
  _cap->set_corner_detail(CORNER_STEPS);
  // Room for both corner arcs and the two upper corners of a band, so filling the buffer in _band
  // does not reallocate.
  _points.reserve(4 + 2 * (CORNER_STEPS + 1));
}

void LiquidTube::_ready() {
  // Picks up `capacity` and `layers` if they were assigned directly, since the public fields do
  // not update the drawn state themselves.
  setup(capacity);
}

void LiquidTube::_size_changed_hook() {
  const Vector2 size = get_size();
  // The pivot sits a little below the middle and has to be set again whenever the size changes.
  set_pivot_offset({size.x / 2, size.y * 0.62f});
  queue_redraw();
}

void LiquidTube::setup(int cap) {
  capacity = cap;
  _drawn = layers;
  _visual_count = float(_drawn.size());
  _size_changed_hook();
}

void LiquidTube::setup_color_span(int count) {
  _color_count = std::max(count, 1);
  // Half the colours beyond nine, rounded up, go past each end: 10 gives 1, 12 and 13 give 2.
  // Dividing by 2.0 keeps the half that ceil needs.
  _edge_count = std::max(0, int(std::ceil((_color_count - MAX_GRADIENT_COLORS) / 2.0)));
  queue_redraw();
}

void LiquidTube::set_layers(const std::vector<int>& list) {
  layers = list;
  _drawn = list;
  _visual_count = float(list.size());
  queue_redraw();
}

void LiquidTube::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _outline = palette->icon_color;
  _selected_color = palette->color_2;
  _valid_color = palette->color_3;
  _palette_colors = palette->colors();
  // The four palette colours sit at even thirds. layer_color relies on that spacing when it goes
  // past the ends.
  _gradient = engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3, 1.0f},
      std::vector<Color>(_palette_colors.begin(), _palette_colors.end()));
  queue_redraw();
}

void LiquidTube::begin_pour_visual(const std::vector<int>& list, float count) {
  // `layers` is left alone, so top_color() keeps answering from the contents and not from the
  // picture.
  _drawn = list;
  set_visual_count(count);
  // Needed even after set_visual_count, which asks for no redraw when the level is unchanged
  // although the list may differ.
  queue_redraw();
}

void LiquidTube::clear_top_override() {
  // Zero alpha is what turns the override off in _band_color; the base of -1 alone would match
  // every layer.
  set_top_override({0, 0, 0, 0}, -1);
}

void LiquidTube::set_visual_count(float count) {
  if (count == _visual_count) return;
  _visual_count = count;
  queue_redraw();
}

void LiquidTube::set_selected(bool on) {
  if (on == _selected) return;
  _selected = on;
  queue_redraw();
}

void LiquidTube::set_valid_target(bool on) {
  if (on == _valid_target) return;
  _valid_target = on;
  queue_redraw();
}

void LiquidTube::set_top_override(Color color, int base) {
  if (color == _override && base == _pour_base) return;
  _override = color;
  _pour_base = base;
  queue_redraw();
}

Color LiquidTube::layer_color(int index) const {
  if (!_gradient) return NO_PALETTE_COLOR;
  const int k = _color_count, e = _edge_count;
  // With 13 colours, 2 lie past each end and 9 inside, so `step` is 8. Index 2 gives t = 0 and
  // index 10 gives t = 1. The lower limits of 1 avoid dividing by zero when there is a single
  // colour.
  const int inner = std::max(k - 2 * e, 1);
  const int step = std::max(inner - 1, 1);
  // Indexes outside the span take the nearest end, so EMPTY gets the colour of index 0.
  const int j = std::clamp(index, 0, k - 1);
  const float t = float(j - e) / float(step);
  // Neighbouring palette colours are 1/3 apart in t, so the factor 3 turns the overshoot into a
  // share of that gap. Index 0 of 13 has t = -0.25 and is pushed 0.75 of the gap beyond the first
  // colour.
  if (t < 0) return push_away(_palette_colors[0], _palette_colors[1], 3 * -t);
  if (t > 1) return push_away(_palette_colors[3], _palette_colors[2], 3 * (t - 1));
  return _gradient->sample(t);
}

int LiquidTube::top_color() const {
  return layers.empty() ? LiquidModel::EMPTY : layers.back();
}

float LiquidTube::layer_height() const {
  if (capacity <= 0) return LAYER_HEIGHT;
  // The layers share the height left between rim and bottom: 228 high with capacity 4 gives (228 -
  // 20 - 8) / 4 = 50.
  return (get_size().y - RIM_HEIGHT - BOTTOM_CLEARANCE) / float(capacity);
}

Rect2 LiquidTube::liquid_rect(int i) const {
  const float lh = layer_height();
  // Layer 0 is the lowest while y grows downward, hence the reversed index. With 4 layers of 50,
  // layer 0 starts at y 170 and layer 3 at 20.
  return Rect2(INSET, RIM_HEIGHT + float(capacity - i - 1) * lh, get_size().x - 2 * INSET, lh);
}

Vector2 LiquidTube::_to_screen(Vector2 local) const {
  return get_global_transform_with_canvas().xform(local);
}

Vector2 LiquidTube::rim_global_pos() const {
  return _to_screen({get_size().x / 2, 0});
}

Vector2 LiquidTube::surface_world_pos() const {
  // Follows the drawn level, not the contents: level 2.5 of 4 with layers of 50 puts the surface
  // at y 95.
  return _to_screen(
      {get_size().x / 2, RIM_HEIGHT + (float(capacity) - _visual_count) * layer_height()});
}

float LiquidTube::tilt_toward(Vector2 point) const {
  const Vector2 reference = _to_screen({get_size().x / 2, get_size().y * 0.9f});
  return point.x < reference.x ? -1.0f : 1.0f;
}

Color LiquidTube::_band_color(int i) const {
  if (_override.a > 0 && i >= _pour_base) return _override;
  if (_drawn.empty()) return layer_color(0);
  // The level may stand above the end of the list during a pour; the extra layers repeat the last
  // colour.
  return layer_color(_drawn[size_t(std::min(i, int(_drawn.size()) - 1))]);
}

void LiquidTube::_band(engine::Canvas& canvas, float top, float bottom, bool rounded, Color color) {
  if (bottom <= top) return;
  const float x0 = INSET, x1 = get_size().x - INSET;
  // The radius is at most half the band's height or width, so the two arcs cannot cross while the
  // lowest layer is still thin. Very small radii fall through to a plain rectangle.
  const float radius = rounded ? std::min(BAND_RADIUS, std::min(bottom - top, x1 - x0) / 2) : 0.0f;
  if (radius <= 0.5f) {
    canvas.draw_rect(Rect2(x0, top, x1 - x0, bottom - top), color);
    return;
  }
  _points.clear();
  _points.push_back({x0, top});
  const float quarter = float(M_PI) / 2 / CORNER_STEPS;
  for (int s = 0; s <= CORNER_STEPS; ++s) {  // lower left: from the side to the bottom
    // With y pointing down, a positive sine lies below the centre, so going from pi to pi/2 runs
    // from the left side to the bottom. The right arc goes on from pi/2 to 0, which keeps the
    // outline in order.
    const float a = float(M_PI) - quarter * float(s);
    _points.push_back({x0 + radius + radius * std::cos(a), bottom - radius + radius * std::sin(a)});
  }
  for (int s = 0; s <= CORNER_STEPS; ++s) {  // lower right: from the bottom to the side
    const float a = float(M_PI) / 2 - quarter * float(s);
    _points.push_back({x1 - radius + radius * std::cos(a), bottom - radius + radius * std::sin(a)});
  }
  _points.push_back({x1, top});
  canvas.draw_colored_polygon(_points, color);
}

void LiquidTube::_draw(engine::Canvas& canvas) {
  const Vector2 size = get_size();
  if (size.x <= 0 || size.y <= 0) return;
  const float lh = layer_height();
  const float bottom_edge = size.y - INSET;
  const int whole = std::max(0, int(std::floor(_visual_count)));
  for (int i = 0; i < whole; ++i) {
    const Rect2 r = liquid_rect(i);
    // The lowest band runs on to the inset edge, past its liquid_rect, to fill the tube's rounded
    // foot. Higher bands reach 0.75 into the one below, so they overlap instead of just touching.
    if (i == 0)
      _band(canvas, r.position.y, bottom_edge, true, _band_color(0));
    else
      _band(canvas, r.position.y, r.position.y + r.size.y + 0.75f, false, _band_color(i));
  }
  // The part of a layer above the whole ones. Level 2.25 with capacity 4 and layers of 50 has its
  // base at y 120 and its top at 107.5. The capacity test keeps this band from rising above the
  // top layer's place.
  const float fraction = _visual_count - std::floor(_visual_count);
  if (fraction > 0.01f && whole < capacity) {
    const float base = liquid_rect(whole).position.y + lh;  // the top of the whole layers
    const float top = base - fraction * lh;
    if (whole == 0)
      _band(canvas, top, bottom_edge, true, _band_color(0));
    else
      _band(canvas, top, base + 0.75f, false, _band_color(whole));
  }
  // The glass is drawn after the liquid and lies over it, so its fill is nearly transparent.
  Color fill = _outline;
  fill.a = 0.06f;
  _glass->set_bg_color(fill);
  _glass->set_border_color(_outline);
  canvas.draw_style_box(*_glass, Rect2(2, 14, size.x - 4, size.y - 16));
  const float cap_width = size.x * CAP_WIDTH_RATIO;
  // Selection wins over the valid-target colour when both flags are set.
  _cap->set_bg_color(_selected ? _selected_color : _valid_target ? _valid_color : _outline);
  canvas.draw_style_box(*_cap, Rect2((size.x - cap_width) / 2, 0, cap_width, CAP_HEIGHT));
}

}  // namespace app
