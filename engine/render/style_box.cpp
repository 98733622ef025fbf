#include "engine/render/style_box.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace engine {

float StyleBox::get_margin(Side side) const {
  float m = _content_margin.get(side);
  return m >= 0 ? m : _get_style_margin(side);
}

Vector2 StyleBox::get_minimum_size() const {
  return {get_margin(kSideLeft) + get_margin(kSideRight),
          get_margin(kSideTop) + get_margin(kSideBottom)};
}

Rect2 StyleBox::get_content_rect(const Rect2& rect) const {
  Vector2 off = get_offset();
  Vector2 size = rect.size - get_minimum_size();
  return Rect2(rect.position + off, {std::max(0.0f, size.x), std::max(0.0f, size.y)});
}

Ref<StyleBox> StyleBoxEmpty::duplicate() const {
  auto c = make_ref<StyleBoxEmpty>();
  _copy_base_to(*c);
  return c;
}

Ref<StyleBox> StyleBoxFlat::duplicate() const {
  auto c = make_ref<StyleBoxFlat>();
  _copy_base_to(*c);
  c->_bg_color = _bg_color;
  c->_draw_center = _draw_center;
  c->_border = _border;
  c->_border_color = _border_color;
  std::copy(std::begin(_radius), std::end(_radius), c->_radius);
  c->_corner_detail = _corner_detail;
  c->_expand = _expand;
  c->_shadow_color = _shadow_color;
  c->_shadow_size = _shadow_size;
  c->_shadow_offset = _shadow_offset;
  c->_anti_aliased = _anti_aliased;
  c->_aa_size = _aa_size;
  return c;
}

Ref<StyleBox> StyleBoxTexture::duplicate() const {
  auto c = make_ref<StyleBoxTexture>();
  _copy_base_to(*c);
  c->_texture = _texture;
  c->_region = _region;
  c->_margin = _margin;
  c->_expand = _expand;
  c->_h_mode = _h_mode;
  c->_v_mode = _v_mode;
  c->_draw_center = _draw_center;
  c->_modulate = _modulate;
  return c;
}

Ref<StyleBox> StyleBoxLine::duplicate() const {
  auto c = make_ref<StyleBoxLine>();
  _copy_base_to(*c);
  c->_color = _color;
  c->_thickness = _thickness;
  c->_vertical = _vertical;
  c->_grow_begin = _grow_begin;
  c->_grow_end = _grow_end;
  return c;
}

namespace {

Rect2 grown(const Rect2& r, const Margins& m) {
  return Rect2(r.position.x - m.left, r.position.y - m.top, r.size.x + m.left + m.right,
               r.size.y + m.top + m.bottom);
}

// Scales radii (per corner, per axis) down together so neighbouring corners fit.
void fit_radii(float w, float h, float rx[4], float ry[4]) {
  float f = 1.0f;
  auto fit = [&](float a, float b, float len) {
    if (a + b > len && a + b > 0) f = std::min(f, std::max(0.0f, len) / (a + b));
  };
  fit(rx[kCornerTopLeft], rx[kCornerTopRight], w);
  fit(rx[kCornerBottomLeft], rx[kCornerBottomRight], w);
  fit(ry[kCornerTopLeft], ry[kCornerBottomLeft], h);
  fit(ry[kCornerTopRight], ry[kCornerBottomRight], h);
  for (int i = 0; i < 4; ++i) {
    rx[i] *= f;
    ry[i] *= f;
  }
}

// Rounded outline with a fixed number of points per corner (segs + 1), so outlines of one box
// (outer edge, inner edge of the border) pair up point by point. Clockwise on screen from the
// right end of the top edge.
void rounded_outline(const Rect2& r, const float rx[4], const float ry[4], const int segs[4],
                     std::vector<Vector2>& out) {
  out.clear();
  Vector2 p = r.position, e = r.end();
  const Corner order[4] = {kCornerTopRight, kCornerBottomRight, kCornerBottomLeft, kCornerTopLeft};
  const float start[4] = {float(kPi * 1.5), 0.0f, float(kPi * 0.5), float(kPi)};
  for (int k = 0; k < 4; ++k) {
    Corner c = order[k];
    Vector2 center;
    switch (c) {
      case kCornerTopRight:
        center = {e.x - rx[c], p.y + ry[c]};
        break;
      case kCornerBottomRight:
        center = {e.x - rx[c], e.y - ry[c]};
        break;
      case kCornerBottomLeft:
        center = {p.x + rx[c], e.y - ry[c]};
        break;
      default:
        center = {p.x + rx[c], p.y + ry[c]};
        break;
    }
    for (int i = 0; i <= segs[c]; ++i) {
      float a = start[k] + float(kPi * 0.5) * float(i) / float(segs[c]);
      out.push_back(center + Vector2{std::cos(a) * rx[c], std::sin(a) * ry[c]});
    }
  }
}

struct Scratch {
  std::vector<Vector2> outer, inner, a, b;
};
Scratch& scratch() {
  static thread_local Scratch s;
  return s;
}

}  // namespace

void StyleBoxFlat::set_corner_radius_all(float radius) {
  for (float& r : _radius) r = std::max(0.0f, radius);
}

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect_in) const {
  Rect2 rect = grown(rect_in, _expand);
  if (rect.size.x <= 0 || rect.size.y <= 0) return;
  Scratch& s = scratch();

  float rx[4], ry[4];
  for (int i = 0; i < 4; ++i) rx[i] = ry[i] = _radius[i];
  fit_radii(rect.size.x, rect.size.y, rx, ry);
  int segs[4];
  for (int i = 0; i < 4; ++i) {
    float r = std::max(rx[i], ry[i]);
    segs[i] = r > 0 ? std::clamp((canvas.circle_segments(r) + 3) / 4, 1, _corner_detail) : 1;
  }

  // Shadow: the box's shape under it, fading out over shadow_size.
  if (_shadow_color.a > 0 && (_shadow_size > 0 || _shadow_offset != Vector2{})) {
    Rect2 sr(rect.position + _shadow_offset, rect.size);
    rounded_outline(sr, rx, ry, segs, s.outer);
    canvas.fill_convex(s.outer, _shadow_color);
    if (_shadow_size > 0) {
      Canvas::offset_outline(s.outer, _shadow_size, s.a);
      canvas.fill_ring(s.outer, s.a, _shadow_color, _shadow_color.with_alpha(0));
    }
  }

  bool has_border =
      (_border.left > 0 || _border.top > 0 || _border.right > 0 || _border.bottom > 0) &&
      _border_color.a > 0;
  if (!_draw_center && !has_border) return;
  float f = _anti_aliased ? _aa_size / canvas.get_pixel_scale() : 0.0f;

  // Outer edge, pulled in by half the ramp so the ramp is centred on the true edge.
  Rect2 outer_rect = rect.grow(-f * 0.5f);
  float orx[4], ory[4];
  for (int i = 0; i < 4; ++i) {
    orx[i] = std::max(0.0f, rx[i] - f * 0.5f);
    ory[i] = std::max(0.0f, ry[i] - f * 0.5f);
  }
  rounded_outline(outer_rect, orx, ory, segs, s.outer);
  Color edge_color = has_border ? _border_color : _bg_color;

  if (has_border) {
    // Inner edge of the border: inset per side, corners shrink by the adjacent widths.
    float l = _border.left, t = _border.top, r = _border.right, b = _border.bottom;
    float x0 = rect.position.x + l, x1 = rect.end().x - r;
    float y0 = rect.position.y + t, y1 = rect.end().y - b;
    if (x1 < x0) x0 = x1 = rect.position.x + rect.size.x * l / std::max(1e-6f, l + r);
    if (y1 < y0) y0 = y1 = rect.position.y + rect.size.y * t / std::max(1e-6f, t + b);
    float irx[4] = {std::max(0.0f, rx[kCornerTopLeft] - l), std::max(0.0f, rx[kCornerTopRight] - r),
                    std::max(0.0f, rx[kCornerBottomRight] - r),
                    std::max(0.0f, rx[kCornerBottomLeft] - l)};
    float iry[4] = {std::max(0.0f, ry[kCornerTopLeft] - t), std::max(0.0f, ry[kCornerTopRight] - t),
                    std::max(0.0f, ry[kCornerBottomRight] - b),
                    std::max(0.0f, ry[kCornerBottomLeft] - b)};
    fit_radii(x1 - x0, y1 - y0, irx, iry);
    rounded_outline(Rect2(x0, y0, x1 - x0, y1 - y0), irx, iry, segs, s.inner);
    if (f > 0) {
      // Shared edge moved out by half the ramp; the ramp fades the border into what is inside.
      Canvas::offset_outline(s.inner, f * 0.5f, s.a);
      Canvas::offset_outline(s.inner, -f * 0.5f, s.b);
      if (_draw_center) canvas.fill_convex(s.a, _bg_color);
      canvas.fill_ring(s.a, s.outer, _border_color, _border_color);
      canvas.fill_ring(s.b, s.a, _border_color.with_alpha(0), _border_color);
    } else {
      if (_draw_center) canvas.fill_convex(s.inner, _bg_color);
      canvas.fill_ring(s.inner, s.outer, _border_color, _border_color);
    }
  } else {
    canvas.fill_convex(s.outer, _bg_color);
  }
  if (f > 0) {
    Canvas::offset_outline(s.outer, f, s.a);
    canvas.fill_ring(s.outer, s.a, edge_color, edge_color.with_alpha(0));
  }
}

void StyleBoxTexture::draw(Canvas& canvas, const Rect2& rect) const {
  if (!_texture) return;
  Rect2 r = grown(rect, _expand);
  Margins m = _margin;
  canvas.draw_nine_patch(_texture.get(), r, _region, m, _draw_center, _modulate, _h_mode, _v_mode);
}

void StyleBoxLine::draw(Canvas& canvas, const Rect2& rect) const {
  if (_thickness <= 0) return;
  if (_vertical) {
    float cx = rect.position.x + rect.size.x * 0.5f;
    float y0 = rect.position.y - _grow_begin, y1 = rect.end().y + _grow_end;
    canvas.draw_rect(Rect2(cx - _thickness * 0.5f, y0, _thickness, y1 - y0), _color);
  } else {
    float cy = rect.position.y + rect.size.y * 0.5f;
    float x0 = rect.position.x - _grow_begin, x1 = rect.end().x + _grow_end;
    canvas.draw_rect(Rect2(x0, cy - _thickness * 0.5f, x1 - x0, _thickness), _color);
  }
}

float StyleBoxLine::_get_style_margin(Side side) const {
  bool across = _vertical ? (side == kSideLeft || side == kSideRight)
                          : (side == kSideTop || side == kSideBottom);
  return across ? _thickness * 0.5f : 0.0f;
}

}  // namespace engine
