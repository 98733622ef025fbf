/*
 * Draws a texture, or one cell of its sheet, as a rectangle at the node. _source() picks the part
 * of the texture to read, get_rect() derives the local rectangle from that part's size, and
 * _draw() passes both to the canvas. The frame index stays within hframes * vframes.
 */
#include "engine/scene2d/sprite_2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace engine {

void Sprite2D::set_texture(std::shared_ptr<Texture> texture) {
  _texture = std::move(texture);
  queue_redraw();
}

void Sprite2D::set_centered(bool centered) {
  _centered = centered;
  queue_redraw();
}

void Sprite2D::set_offset(Vector2 offset) {
  _offset = offset;
  queue_redraw();
}

void Sprite2D::set_flip_h(bool flip) {
  _flip_h = flip;
  queue_redraw();
}

void Sprite2D::set_flip_v(bool flip) {
  _flip_v = flip;
  queue_redraw();
}

void Sprite2D::set_region_enabled(bool enabled) {
  _region_enabled = enabled;
  queue_redraw();
}

void Sprite2D::set_region_rect(const Rect2& rect) {
  _region = rect;
  queue_redraw();
}

void Sprite2D::set_hframes(int n) {
  // At least 1, since _source() divides by both counts.
  _hframes = std::max(1, n);
  // A smaller sheet pulls the frame back to its last cell.
  _frame = std::min(_frame, _hframes * _vframes - 1);
  queue_redraw();
}

void Sprite2D::set_vframes(int n) {
  _vframes = std::max(1, n);
  _frame = std::min(_frame, _hframes * _vframes - 1);
  queue_redraw();
}

void Sprite2D::set_frame(int frame) {
  // Checked against the present counts, so set hframes and vframes before a high frame.
  if (frame < 0 || frame >= _hframes * _vframes) {
    log_error("Sprite frame %d out of range (0 to %d)", frame, _hframes * _vframes - 1);
    return;
  }
  _frame = frame;
  queue_redraw();
}

Rect2 Sprite2D::_source() const {
  if (!_texture) return {};
  Rect2 base = _region_enabled ? _region : Rect2({0, 0}, _texture->get_size());
  // The region, when enabled, is what gets split into cells. A 128 x 64 base with 4 x 2 frames has
  // 32 x 32 cells, and frame 5 is column 1, row 1, at (32, 32).
  Vector2 cell{base.size.x / float(_hframes), base.size.y / float(_vframes)};
  return {
      base.position + Vector2{cell.x * float(_frame % _hframes), cell.y * float(_frame / _hframes)},
      cell};
}

Rect2 Sprite2D::get_rect() const {
  Rect2 src = _source();
  if (src.size.x <= 0 || src.size.y <= 0) return {};
  Vector2 pos = _offset;
  if (_centered) pos -= src.size * 0.5f;
  return {pos, src.size};
}

void Sprite2D::_draw(Canvas& canvas) {
  Rect2 src = _source();
  if (!_texture || src.size.x <= 0 || src.size.y <= 0) return;
  unsigned flags = (_flip_h ? kTextureFlipH : 0u) | (_flip_v ? kTextureFlipV : 0u);
  canvas.draw_texture_rect_region(_texture.get(), get_rect(), src, colors::kWhite, flags);
}

}  // namespace engine
