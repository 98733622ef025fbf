/*
 * Draws part of a cubic curve between two screen points as a chain of four-cornered bands, plus a
 * splash box at the lower end. The setters store a value and ask for a redraw only when it
 * changes. _draw samples point_at between `_tail` and `_progress`, maps the samples into local
 * space and widens the bands along the way.
 */
#include "game/g_liquid_sort/liquid_stream.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Vector2;

LiquidStream::LiquidStream() : Node2D("LiquidStream") {
  _splash = engine::make_ref<engine::StyleBoxFlat>();
  _splash->set_bg_color({1, 1, 1, 1});
  _splash->set_corner_radius_all(6);
}

void LiquidStream::place(Vector2 from, Vector2 to) {
  if (from == _from && to == _to) return;
  _from = from;
  _to = to;
  queue_redraw();
}

void LiquidStream::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) set_color(palette->color_1);
}

void LiquidStream::set_color(engine::Color color) {
  if (color == _color) return;
  _color = color;
  queue_redraw();
}

void LiquidStream::set_progress(float progress) {
  if (progress == _progress) return;
  _progress = progress;
  queue_redraw();
}

void LiquidStream::set_tail(float tail) {
  if (tail == _tail) return;
  _tail = tail;
  queue_redraw();
}

Vector2 LiquidStream::point_at(float t) const {
  const float d = _to.x - _from.x < 0 ? -1.0f : 1.0f;
  const float span = std::abs(_to.x - _from.x);
  // The first control point is level with the start, so the stream leaves sideways; the second
  // shares the end's x, so it arrives vertically. From (100, 50) to (200, 250) they are (160, 50)
  // and (200, 150).
  const Vector2 c1{_from.x + d * 0.6f * span, _from.y};
  const Vector2 c2{_to.x, _from.y + std::max(40.0f, (_to.y - _from.y) / 2)};
  const float u = 1 - t;
  return _from * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + _to * (t * t * t);
}

void LiquidStream::_draw(engine::Canvas& canvas) {
  if (_progress <= 0) return;
  const engine::Transform2D to_local = get_global_transform_with_canvas().affine_inverse();
  int count = 0;
  for (int i = 0; i < SAMPLES; ++i) {
    const float t = float(i) / float(SAMPLES - 1);
    // Samples stand 1/24 apart and are kept from tail to progress inclusive. With tail 0 and
    // progress 0.5 that is 13 points. Fewer than two make no band, and the splash is then left out
    // as well.
    if (t < _tail) continue;
    if (t > _progress) break;
    _samples[size_t(count)] = to_local.xform(point_at(t));
    _sample_t[size_t(count)] = t;
    ++count;
  }
  if (count < 2) return;
  engine::Color color = _color;
  color.a = ALPHA;
  for (int i = 0; i + 1 < count; ++i) {
    const Vector2 a = _samples[size_t(i)], b = _samples[size_t(i + 1)];
    Vector2 along = b - a;
    const float length = along.length();
    // Coinciding samples have no direction, and dividing by their length would fail.
    if (length <= 0) continue;
    along = along / length;
    // The width grows from 6 at the start towards 10 at the end; `half` is the offset to either
    // side.
    const float half = (6 + 4 * _sample_t[size_t(i)]) / 2;
    const Vector2 across{-along.y * half, along.x * half};
    const std::array<Vector2, 4> band{a + across, b + across, b - across, a - across};
    canvas.draw_colored_polygon(band, color);
  }
  // The fade is a modulate, so the box keeps one look and its cached picture serves every frame.
  engine::Canvas::Scope scope(canvas);
  // The splash reaches its full 0.25 opacity at a third of the progress; at 0.2 it is 0.15.
  canvas.modulate_by({1, 1, 1, 0.25f * std::min(1.0f, 3 * _progress)});
  // Half of the 44 width is taken off, which centres the box on the landing point.
  const Vector2 corner = to_local.xform(_to) - Vector2(22, 2);
  canvas.draw_style_box(*_splash, engine::Rect2(corner, {44, 5}));
}

}  // namespace app
