#include "engine/render/style_box.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <unordered_map>

#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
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
  c->_picture_always = _picture_always;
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
  std::vector<Vector2> outer, inner, a, b, c;
};
Scratch& scratch() {
  static thread_local Scratch s;
  return s;
}

}  // namespace

void StyleBoxFlat::set_corner_radius_all(float radius) {
  for (float& r : _radius) r = std::max(0.0f, radius);
}

void StyleBoxFlat::_fill_shape(Canvas& canvas, const Rect2& rect_in, const int segs[4],
                               std::span<const Vector2> outline, Color color, bool shadow,
                               std::vector<Vector2>& hole) const {
  // GL meets triangles edge to edge: a ring around the box's opaque rect and that rect as one
  // quad fill each pixel of the shape once, as its fan of long thin triangles does, for much
  // less work. Under the box a shadow's inside cannot show, so only its ring is filled. SDL's
  // software triangles do not meet so: there the shape is filled whole.
  Rect2 opaque;
  const float edge = (_anti_aliased ? _aa_size : 0.0f) + 2;
  const bool hidden = canvas.get_blend_mode() == BlendMode::kMix &&
                      canvas.get_modulate().a >= 1.f && std::abs(_shadow_offset.x) <= edge - 1 &&
                      std::abs(_shadow_offset.y) <= edge - 1;
  if (!canvas.device().is_software() && (hidden || !shadow) && get_opaque_rect(rect_in, opaque)) {
    // The rect's corners, each as many times as the outline's corner has points.
    const float none[4] = {0, 0, 0, 0};
    rounded_outline(opaque, none, none, segs, hole);
    const Vector2 quad[4] = {opaque.position,
                             {opaque.end().x, opaque.position.y},
                             opaque.end(),
                             {opaque.position.x, opaque.end().y}};
    // Strictly inside the (convex, clockwise) outline.
    bool inside = hole.size() == outline.size();
    for (size_t i = 0; inside && i < outline.size(); ++i) {
      const Vector2 a = outline[i], d = outline[(i + 1) % outline.size()] - a;
      if (d.length_squared() <= 0) continue;
      for (const Vector2& corner : quad) inside = inside && d.cross(corner - a) > 0;
    }
    if (inside) {
      canvas.fill_ring(hole, outline, color, color);
      if (!shadow) canvas.fill_convex(quad, color);
      return;
    }
  }
  canvas.fill_convex(outline, color);
}

bool StyleBoxFlat::get_opaque_rect(const Rect2& rect_in, Rect2& opaque) const {
  if (!_draw_center || !(_bg_color.a >= 1.f)) return false;
  const Rect2 r = grown(rect_in, _expand);
  // The border and the edge's ramp, with a pixel to spare at any scale the drawer meets.
  const float edge = (_anti_aliased ? _aa_size : 0.0f) + 2;
  const float l = r.position.x + _border.left + edge, t = r.position.y + _border.top + edge;
  const float rt = r.end().x - _border.right - edge, b = r.end().y - _border.bottom - edge;
  // Past the corners across or down: the larger of the two bands.
  const float top = std::max(_radius[kCornerTopLeft], _radius[kCornerTopRight]);
  const float bottom = std::max(_radius[kCornerBottomLeft], _radius[kCornerBottomRight]);
  const float left = std::max(_radius[kCornerTopLeft], _radius[kCornerBottomLeft]);
  const float right = std::max(_radius[kCornerTopRight], _radius[kCornerBottomRight]);
  const Rect2 across(l, r.position.y + top + edge, rt - l,
                     r.end().y - bottom - edge - (r.position.y + top + edge));
  const Rect2 down(r.position.x + left + edge, t,
                   r.end().x - right - edge - (r.position.x + left + edge), b - t);
  const auto area = [](const Rect2& a) {
    return a.size.x > 0 && a.size.y > 0 ? a.size.x * a.size.y : 0.0f;
  };
  opaque = area(across) >= area(down) ? across : down;
  // Corners that fit the box: the rect through each arc's middle, the arc taken a ramp in (a
  // card's rect is then two thirds of it, not half). A border only shrinks the inner radii.
  if (_radius[kCornerTopLeft] + _radius[kCornerTopRight] <= r.size.x &&
      _radius[kCornerBottomLeft] + _radius[kCornerBottomRight] <= r.size.x &&
      _radius[kCornerTopLeft] + _radius[kCornerBottomLeft] <= r.size.y &&
      _radius[kCornerTopRight] + _radius[kCornerBottomRight] <= r.size.y) {
    float in[4];
    for (int i = 0; i < 4; ++i)
      in[i] = std::max(_radius[i] - edge, 0.0f) * (1 - std::numbers::sqrt2_v<float> / 2);
    const float x0 = l + std::max(in[kCornerTopLeft], in[kCornerBottomLeft]);
    const float y0 = t + std::max(in[kCornerTopLeft], in[kCornerTopRight]);
    const float x1 = rt - std::max(in[kCornerTopRight], in[kCornerBottomRight]);
    const float y1 = b - std::max(in[kCornerBottomLeft], in[kCornerBottomRight]);
    const Rect2 middle(x0, y0, x1 - x0, y1 - y0);
    if (area(middle) > area(opaque)) opaque = middle;
  }
  return area(opaque) > 0;
}

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect_in) const {
  Rect2 rect = grown(rect_in, _expand);
  if (rect.size.x <= 0 || rect.size.y <= 0) return;
  // Nothing but clear colours (a button's invisible box): mixed or added, they change no pixel.
  const BlendMode blend = canvas.get_blend_mode();
  const bool border =
      (_border.left > 0 || _border.top > 0 || _border.right > 0 || _border.bottom > 0) &&
      _border_color.a > 0;
  const bool shadow = _shadow_color.a > 0 && (_shadow_size > 0 || _shadow_offset != Vector2{});
  if ((blend == BlendMode::kMix || blend == BlendMode::kAdd) &&
      (!_draw_center || _bg_color.a <= 0) && !border && !shadow)
    return;
  Scratch& s = scratch();

  float rx[4], ry[4];
  for (int i = 0; i < 4; ++i) rx[i] = ry[i] = _radius[i];
  fit_radii(rect.size.x, rect.size.y, rx, ry);
  // GPUs fill triangles cheaply and pay per copy: only a renderer that fills on the CPU draws
  // the nine-patch.
  if (is_draw_cache_enabled() && (_picture_always || canvas.device().fills_on_cpu()) &&
      _draw_cached(canvas, rect, rx))
    return;
  int segs[4];
  for (int i = 0; i < 4; ++i) {
    float r = std::max(rx[i], ry[i]);
    segs[i] = r > 0 ? std::clamp((canvas.circle_segments(r) + 3) / 4, 1, _corner_detail) : 1;
  }

  // Shadow: the box's shape under it, fading out over shadow_size.
  if (shadow) {
    Rect2 sr(rect.position + _shadow_offset, rect.size);
    rounded_outline(sr, rx, ry, segs, s.outer);
    _fill_shape(canvas, rect_in, segs, s.outer, _shadow_color, true, s.inner);
    if (_shadow_size > 0) {
      Canvas::offset_outline(s.outer, _shadow_size, s.a);
      canvas.fill_ring(s.outer, s.a, _shadow_color, _shadow_color.with_alpha(0));
    }
  }

  if (!_draw_center && !border) return;
  float f = _anti_aliased ? _aa_size / canvas.get_pixel_scale() : 0.0f;

  // Outer edge, pulled in by half the ramp so the ramp is centred on the true edge.
  Rect2 outer_rect = rect.grow(-f * 0.5f);
  float orx[4], ory[4];
  for (int i = 0; i < 4; ++i) {
    orx[i] = std::max(0.0f, rx[i] - f * 0.5f);
    ory[i] = std::max(0.0f, ry[i] - f * 0.5f);
  }
  rounded_outline(outer_rect, orx, ory, segs, s.outer);
  Color edge_color = border ? _border_color : _bg_color;

  if (border) {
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
      if (_draw_center) _fill_shape(canvas, rect_in, segs, s.a, _bg_color, false, s.c);
      canvas.fill_ring(s.a, s.outer, _border_color, _border_color);
      canvas.fill_ring(s.b, s.a, _border_color.with_alpha(0), _border_color);
    } else {
      if (_draw_center) canvas.fill_convex(s.inner, _bg_color);
      canvas.fill_ring(s.inner, s.outer, _border_color, _border_color);
    }
  } else if (_draw_center) {
    _fill_shape(canvas, rect_in, segs, s.outer, _bg_color, false, s.c);
  }
  if (f > 0) {
    Canvas::offset_outline(s.outer, f, s.a);
    canvas.fill_ring(s.outer, s.a, edge_color, edge_color.with_alpha(0));
  }
}

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
uint64_t mix_f(uint64_t h, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof(bits));
  return mix(h, bits);
}

// A box in pixels with per-corner radii (x and y), for signed distances.
struct PixelBox {
  float x0, y0, x1, y1;
  float rx[4], ry[4];
  // Negative inside. Round corners measure along the (elliptic) arc; square ones mitre, as the
  // geometry's offset outlines do.
  float distance(float px, float py) const {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const int c = py < cy ? (px < cx ? kCornerTopLeft : kCornerTopRight)
                          : (px < cx ? kCornerBottomLeft : kCornerBottomRight);
    const float a = rx[c], b = ry[c];
    if (a > 0 && b > 0) {
      const float ccx = (c == kCornerTopLeft || c == kCornerBottomLeft) ? x0 + a : x1 - a;
      const float ccy = (c == kCornerTopLeft || c == kCornerTopRight) ? y0 + b : y1 - b;
      const bool out_x = (c == kCornerTopLeft || c == kCornerBottomLeft) ? px < ccx : px > ccx;
      const bool out_y = (c == kCornerTopLeft || c == kCornerTopRight) ? py < ccy : py > ccy;
      if (out_x && out_y) {
        const float dx = (px - ccx) / a, dy = (py - ccy) / b;
        return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(a, b);
      }
    }
    return std::max(std::max(x0 - px, px - x1), std::max(y0 - py, py - y1));
  }
};

float clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// Premultiplied "over" of a straight colour with coverage `a` (its own alpha included).
void over(float* o, const Color& c, float a) {
  if (a <= 0) return;
  const float keep = 1 - a;
  o[0] = c.r * a + o[0] * keep;
  o[1] = c.g * a + o[1] * keep;
  o[2] = c.b * a + o[2] * keep;
  o[3] = a + o[3] * keep;
}

constexpr int kMiddle = 32;            // pixels of the tiled middle of each axis
constexpr int kWholeArea = 128 * 128;  // boxes up to this many pixels are not tiled
// Where the software renderer samples a triangle: a pixel belongs to it when its centre does
// (ties go to left and top edges, hence the nudge), and takes the colour interpolated at the
// pixel's far corner. The picture samples the same way, so its edges land where the
// triangles' do.
constexpr float kCover = 0.5f + 1.0f / 256.0f;
constexpr float kShade = 1.0f;

// The border's inner edge of `box`: corners shrink by the widths beside them.
PixelBox inner_box(const PixelBox& box, float bl, float bt, float br, float bb) {
  PixelBox inner{box.x0 + bl, box.y0 + bt, box.x1 - br, box.y1 - bb, {}, {}};
  if (inner.x1 < inner.x0)
    inner.x0 = inner.x1 = box.x0 + (box.x1 - box.x0) * bl / std::max(1e-6f, bl + br);
  if (inner.y1 < inner.y0)
    inner.y0 = inner.y1 = box.y0 + (box.y1 - box.y0) * bt / std::max(1e-6f, bt + bb);
  inner.rx[kCornerTopLeft] = std::max(0.0f, box.rx[kCornerTopLeft] - bl);
  inner.rx[kCornerTopRight] = std::max(0.0f, box.rx[kCornerTopRight] - br);
  inner.rx[kCornerBottomRight] = std::max(0.0f, box.rx[kCornerBottomRight] - br);
  inner.rx[kCornerBottomLeft] = std::max(0.0f, box.rx[kCornerBottomLeft] - bl);
  inner.ry[kCornerTopLeft] = std::max(0.0f, box.ry[kCornerTopLeft] - bt);
  inner.ry[kCornerTopRight] = std::max(0.0f, box.ry[kCornerTopRight] - bt);
  inner.ry[kCornerBottomRight] = std::max(0.0f, box.ry[kCornerBottomRight] - bb);
  inner.ry[kCornerBottomLeft] = std::max(0.0f, box.ry[kCornerBottomLeft] - bb);
  fit_radii(inner.x1 - inner.x0, inner.y1 - inner.y0, inner.rx, inner.ry);
  return inner;
}

// A box in pixels, its border's inner edge and its shadow, with what fills them.
struct BoxPaint {
  PixelBox box, inner, shadow;
  Color bg, border, shadow_color;
  bool draw_center, has_border, has_shadow;
  float aa, ss;
  // Rows past my0 and before my1 repeat row my0, columns past mx0 and before mx1 column mx0:
  // between the corners and the edges' ramps the box varies along one axis only.
  int mx0 = 0, mx1 = 0, my0 = 0, my1 = 0;
};

// Paints the box over the whole of `img`, sampled where the software renderer samples.
void paint_box(const BoxPaint& p, Image& img) {
  const int iw = img.get_width(), ih = img.get_height();
  uint8_t* dst = img.data().data();
  auto to8 = [](float v) { return uint8_t(std::clamp(int(v * 255.0f + 0.5f), 0, 255)); };
  const float half = p.aa * 0.5f;
  const size_t pitch = size_t(iw) * 4;
  for (int y = 0; y < ih; ++y) {
    uint8_t* row = dst + size_t(y) * pitch;
    if (y > p.my0 && y < p.my1) {
      std::memcpy(row, dst + size_t(p.my0) * pitch, pitch);
      continue;
    }
    const float cy = float(y) + kCover, vy = float(y) + kShade;
    for (int x = 0; x < iw; ++x) {
      if (x == p.mx0 + 1 && x < p.mx1) {
        for (; x < p.mx1; ++x) std::memcpy(row + size_t(x) * 4, row + size_t(p.mx0) * 4, 4);
        --x;
        continue;
      }
      const float cx = float(x) + kCover, vx = float(x) + kShade;
      float o[4] = {0, 0, 0, 0};
      if (p.has_shadow) {
        // The shadow's shape, then a ring fading out over its size.
        const float dc = p.shadow.distance(cx, cy);
        float a = 0;
        if (dc < 0)
          a = 1;
        else if (dc < p.ss)
          a = clamp01(1 - p.shadow.distance(vx, vy) / p.ss);
        over(o, p.shadow_color, a * p.shadow_color.a);
      }
      // The outer edge: the shape pulled in by half the ramp, then the ramp outwards.
      const float dc_out = p.box.distance(cx, cy);
      float cov = 0;
      if (p.aa <= 0)
        cov = dc_out < 0 ? 1.0f : 0.0f;
      else if (dc_out < -half)
        cov = 1;
      else if (dc_out < half)
        cov = clamp01(0.5f - p.box.distance(vx, vy) / p.aa);
      if (p.has_border) {
        // The fill reaches half a ramp past the border's inner edge; the border fades in
        // over the ramp on top of it.
        const float dc_in = p.inner.distance(cx, cy);
        if (p.draw_center && dc_in < half) over(o, p.bg, p.bg.a * cov);
        float edge = 0;
        if (p.aa <= 0)
          edge = dc_in >= 0 ? 1.0f : 0.0f;
        else if (dc_in >= half)
          edge = 1;
        else if (dc_in >= -half)
          edge = clamp01(0.5f + p.inner.distance(vx, vy) / p.aa);
        over(o, p.border, p.border.a * std::min(edge, cov));
      } else if (p.draw_center) {
        over(o, p.bg, p.bg.a * cov);
      }
      uint8_t* q = row + size_t(x) * 4;
      if (o[3] <= 0) continue;
      q[0] = to8(o[0] / o[3]);
      q[1] = to8(o[1] / o[3]);
      q[2] = to8(o[2] / o[3]);
      q[3] = to8(o[3]);
    }
  }
}

std::unordered_map<uint64_t, Ref<Texture>>& box_pictures() {
  static std::unordered_map<uint64_t, Ref<Texture>> p;
  return p;
}

// On a GL driver a box's triangles cost little on the main thread and its picture a paint and
// an upload: a box whose look changed in the last frames (a colour drag recolours the theme's
// boxes every frame) draws as triangles, and gets a picture again once its look holds.
bool look_settled(const void* box, uint64_t look, uint64_t frame) {
  struct Seen {
    uint64_t look, frame;
  };
  static std::unordered_map<const void*, Seen> seen;
  if (seen.size() >= 1024) seen.clear();
  auto [it, added] = seen.try_emplace(box, Seen{look, 0});
  if (!added && it->second.look != look) it->second = {look, frame};
  return frame >= it->second.frame + 2;
}

}  // namespace

Ref<Texture> StyleBoxFlat::get_picture(Canvas& canvas, const Rect2& rect, Vector2i* origin) const {
  return get_picture(canvas.get_screen_transform(), canvas.get_base_transform(), rect, origin);
}

Ref<Texture> StyleBoxFlat::get_picture(const Transform2D& screen, const Transform2D& base,
                                       const Rect2& rect_in, Vector2i* origin) const {
  const Rect2 rect = grown(rect_in, _expand);
  if (rect.size.x <= 0 || rect.size.y <= 0) return nullptr;
  float rx[4], ry[4];
  for (int i = 0; i < 4; ++i) rx[i] = ry[i] = _radius[i];
  fit_radii(rect.size.x, rect.size.y, rx, ry);
  Ref<Texture> picture;
  Vector2i at;
  _cached(nullptr, screen, base, rect, rx, &picture, &at);
  if (picture && origin) *origin = at;
  return picture;
}

bool StyleBoxFlat::_draw_cached(Canvas& canvas, const Rect2& rect, const float rx[4]) const {
  return _cached(&canvas, canvas.get_screen_transform(), canvas.get_base_transform(), rect, rx,
                 nullptr, nullptr);
}

bool StyleBoxFlat::_cached(Canvas* canvas_ptr, const Transform2D& t, const Transform2D& base,
                           const Rect2& rect, const float rx_in[4], Ref<Texture>* picture,
                           Vector2i* origin) const {
  if (t.x.y != 0 || t.y.x != 0 || t.x.x <= 0 || t.y.y <= 0) return false;
  const float s = t.x.x;
  if (std::abs(t.y.y - s) > 1e-4f * s) return false;  // a stretched box has elliptic corners
  // A box that grows or shrinks (a tween of its scale) would make a picture per frame.
  if (!_picture_always && std::abs(s - base.x.x) > 1e-3f * s) return false;
  const Vector2 p0 = t.xform(rect.position), p1 = t.xform(rect.end());
  const int bx0 = int(std::lround(p0.x)), bx1 = int(std::lround(p1.x));
  const int by0 = int(std::lround(p0.y)), by1 = int(std::lround(p1.y));
  const int wp = bx1 - bx0, hp = by1 - by0;
  if (wp <= 0 || hp <= 0) return true;

  float r[4];
  for (int i = 0; i < 4; ++i) r[i] = rx_in[i] * s;
  const float bl = _border.left * s, bt = _border.top * s, br = _border.right * s,
              bb = _border.bottom * s;
  const bool has_border = (bl > 0 || bt > 0 || br > 0 || bb > 0) && _border_color.a > 0;
  const bool has_shadow = _shadow_color.a > 0 && (_shadow_size > 0 || _shadow_offset != Vector2{});
  const float ss = has_shadow ? _shadow_size * s : 0.0f;
  const Vector2 off = has_shadow ? _shadow_offset * s : Vector2{};
  const float aa = _anti_aliased ? _aa_size : 0.0f;
  if (!_draw_center && !has_border && !has_shadow) return true;

  // How far the picture reaches outside the box, and inside it how far the corners, the
  // borders and the shadow's corners vary along each side; past that every row (column) is
  // the same, so the middles are tiled.
  const float ramp = aa + 1;
  const int ext_l = int(std::ceil(std::max({ramp, ss - off.x + 1, 0.0f})));
  const int ext_r = int(std::ceil(std::max({ramp, ss + off.x + 1, 0.0f})));
  const int ext_t = int(std::ceil(std::max({ramp, ss - off.y + 1, 0.0f})));
  const int ext_b = int(std::ceil(std::max({ramp, ss + off.y + 1, 0.0f})));
  const float rl = std::max(r[kCornerTopLeft], r[kCornerBottomLeft]);
  const float rr = std::max(r[kCornerTopRight], r[kCornerBottomRight]);
  const float rt = std::max(r[kCornerTopLeft], r[kCornerTopRight]);
  const float rb = std::max(r[kCornerBottomLeft], r[kCornerBottomRight]);
  const int in_l = int(std::ceil(std::max({rl, bl, off.x + rl + ss}) + ramp));
  const int in_r = int(std::ceil(std::max({rr, br, -off.x + rr + ss}) + ramp));
  const int in_t = int(std::ceil(std::max({rt, bt, off.y + rt + ss}) + ramp));
  const int in_b = int(std::ceil(std::max({rb, bb, -off.y + rb + ss}) + ramp));
  // A small box (a tile, a key, a card of a grid) is one picture: a single copy of it costs less
  // than its nine pieces, and the software renderer's fills write around the cache.
  const bool small = wp * hp <= kWholeArea;
  const bool tile_x = !small && wp >= in_l + in_r + kMiddle;
  const bool tile_y = !small && hp >= in_t + in_b + kMiddle;
  const int wv = tile_x ? in_l + kMiddle + in_r : wp;  // the box's width in the picture
  const int hv = tile_y ? in_t + kMiddle + in_b : hp;
  const int iw = ext_l + wv + ext_r, ih = ext_t + hv + ext_b;
  if (iw > 4096 || ih > 4096) return false;
  if (picture && (tile_x || tile_y)) return false;
  // A large box drawn by GL on the CPU: its triangles (corners, ramps, one flat middle) cost
  // no more than the picture's pieces around the same flat middle, in one batch instead of two.
  if (tile_x && tile_y && canvas_ptr && !_picture_always && !canvas_ptr->device().is_software())
    return false;

  // Its colours (what a colour drag changes), then its shape.
  uint64_t look = 0;
  for (const Color& c : {_bg_color, _border_color, _shadow_color})
    for (float f : {c.r, c.g, c.b, c.a}) look = mix_f(look, f);
  uint64_t key = look;
  for (float f : {r[0], r[1], r[2], r[3], bl, bt, br, bb, ss, off.x, off.y, aa})
    key = mix_f(key, f);
  key = mix(key, uint64_t(wv) << 32 | uint64_t(hv));
  key = mix(key, uint64_t(_draw_center) | uint64_t(has_border) << 1 | uint64_t(has_shadow) << 2);
  auto& pictures = box_pictures();
  auto it = pictures.find(key);
  if (it == pictures.end()) {
    if (canvas_ptr && !picture && !_picture_always && !canvas_ptr->device().is_software() &&
        !look_settled(this, look, canvas_ptr->device().frames_begun())) {
      canvas_ptr->mark_drawn_for_now();
      return false;
    }
    if (pictures.size() >= 512) pictures.clear();
    const float ox = float(ext_l), oy = float(ext_t);
    PixelBox box{ox, oy, ox + float(wv), oy + float(hv), {}, {}};
    PixelBox shadow = box;
    shadow.x0 += off.x;
    shadow.x1 += off.x;
    shadow.y0 += off.y;
    shadow.y1 += off.y;
    for (int i = 0; i < 4; ++i) box.rx[i] = box.ry[i] = shadow.rx[i] = shadow.ry[i] = r[i];
    const PixelBox inner = inner_box(box, bl, bt, br, bb);

    Image img(iw, ih);
    BoxPaint paint{
        box,        inner,      shadow, _bg_color, _border_color, _shadow_color, _draw_center,
        has_border, has_shadow, aa,     ss};
    paint.mx0 = ext_l + in_l;
    paint.mx1 = ext_l + wv - in_r;
    paint.my0 = ext_t + in_t;
    paint.my1 = ext_t + hv - in_b;
    paint_box(paint, img);
    Ref<Texture> tex = Texture::create(std::move(img));
    if (!tex) return false;
    tex->set_filter(TextureFilter::kNearest);
    tex->mark_opaque_rect();  // its inside is copied, not blended
    it = pictures.emplace(key, std::move(tex)).first;
  }
  Texture* tex = it->second.get();
  if (picture || !canvas_ptr) {
    if (picture) *picture = it->second;
    if (origin) *origin = Vector2i{bx0 - ext_l, by0 - ext_t};
    return true;
  }
  Canvas& canvas = *canvas_ptr;

  // Pieces along one axis: (destination start, source start, length) in pixels.
  struct Piece {
    int d, s, n;
  };
  auto pieces = [](int b0, int b1, int ext0, int ext1, int in0, int in1, bool tile, int v,
                   Piece* out) {
    int k = 0;
    if (!tile) {
      out[k++] = {b0 - ext0, 0, ext0 + v + ext1};
      return k;
    }
    out[k++] = {b0 - ext0, 0, ext0 + in0};
    for (int d = b0 + in0; d < b1 - in1; d += kMiddle)
      out[k++] = {d, ext0 + in0, std::min(kMiddle, b1 - in1 - d)};
    out[k++] = {b1 - in1, ext0 + in0 + kMiddle, in1 + ext1};
    return k;
  };
  // At most 4096 / kMiddle middles plus two ends per axis.
  static thread_local std::vector<Piece> xs, ys;
  xs.resize(size_t(wp / kMiddle + 3));
  ys.resize(size_t(hp / kMiddle + 3));
  const int nx = pieces(bx0, bx1, ext_l, ext_r, in_l, in_r, tile_x, wv, xs.data());
  const int ny = pieces(by0, by1, ext_t, ext_b, in_t, in_b, tile_y, hv, ys.data());
  Canvas::Scope scope(canvas);
  canvas.set_transform(canvas.get_base_transform().affine_inverse());  // draw in pixels
  // The middle is one colour: a filled rectangle is the cheapest copy of it.
  const bool fill_middle = tile_x && tile_y;
  if (fill_middle) {
    const Color middle = tex->get_image().get_pixel(ext_l + in_l, ext_t + in_t);
    if (middle.a > 0)
      canvas.draw_rect(Rect2(float(bx0 + in_l), float(by0 + in_t), float(wp - in_l - in_r),
                             float(hp - in_t - in_b)),
                       middle);
  }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      if (fill_middle && i > 0 && i < nx - 1 && j > 0 && j < ny - 1) continue;
      const Piece& px = xs[size_t(i)];
      const Piece& py = ys[size_t(j)];
      canvas.draw_texture_rect_region(tex,
                                      Rect2(float(px.d), float(py.d), float(px.n), float(py.n)),
                                      Rect2(float(px.s), float(py.s), float(px.n), float(py.n)));
    }
  return true;
}

Image StyleBoxFlat::to_image(Vector2i pixels, Vector2 scale, int margin) const {
  margin = std::max(margin, 0);
  Image img(std::max(pixels.x, 0) + 2 * margin, std::max(pixels.y, 0) + 2 * margin);
  if (pixels.x <= 0 || pixels.y <= 0 || scale.x <= 0 || scale.y <= 0) return img;
  const Vector2 units{float(pixels.x) / scale.x, float(pixels.y) / scale.y};
  float rx[4], ry[4];
  for (int i = 0; i < 4; ++i) rx[i] = ry[i] = _radius[i];
  fit_radii(units.x, units.y, rx, ry);
  const float m = float(margin);
  PixelBox box{m, m, m + float(pixels.x), m + float(pixels.y), {}, {}};
  for (int i = 0; i < 4; ++i) {
    box.rx[i] = rx[i] * scale.x;
    box.ry[i] = ry[i] * scale.y;
  }
  const float bl = _border.left * scale.x, br = _border.right * scale.x;
  const float bt = _border.top * scale.y, bb = _border.bottom * scale.y;
  const bool has_border = (bl > 0 || bt > 0 || br > 0 || bb > 0) && _border_color.a > 0;
  const bool has_shadow = _shadow_color.a > 0 && (_shadow_size > 0 || _shadow_offset != Vector2{});
  PixelBox shadow = box;
  if (has_shadow) {
    const Vector2 off{_shadow_offset.x * scale.x, _shadow_offset.y * scale.y};
    shadow.x0 += off.x;
    shadow.x1 += off.x;
    shadow.y0 += off.y;
    shadow.y1 += off.y;
  }
  const float ss = has_shadow ? _shadow_size * std::min(scale.x, scale.y) : 0.0f;
  paint_box({box, inner_box(box, bl, bt, br, bb), shadow, _bg_color, _border_color, _shadow_color,
             _draw_center, has_border, has_shadow, _anti_aliased ? _aa_size : 0.0f, ss},
            img);
  return img;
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
