/*
 * Draws shapes, textures and text through SDL by queuing coloured triangles in _verts and _indices
 * and sending them in batches. A draw call asks _prepare for a place in the batch, which flushes
 * when texture, blend mode or clip differ from the queued ones. Transform, modulate, blend and
 * clip come from the top of a state stack that begin resets. Thin lines, and convex fills and
 * upright quads on the software renderer, bypass the queue and flush it first to keep the paint
 * order. While bounds are tracked both paths grow one box; while measuring, nothing is drawn.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/render/draw_cache.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/render/style_box.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr float kCircleTolerancePx = 0.25f;  // how far a chord may stray from the true circle
// How far a mitred corner may reach, as a multiple of the offset distance. Sharper corners are
// held to it, so they do not grow into long spikes.
constexpr float kMaxMiter = 4.0f;

Vector2 perp(Vector2 d) {
  return {-d.y, d.x};
}

// Shoelace sum. With y pointing down a positive area means clockwise on screen. Callers here use
// only the sign, to make their normals and turn tests work for both windings.
float signed_area(std::span<const Vector2> p) {
  float a = 0;
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i) a += p[i].cross(p[(i + 1) % n]);
  return a * 0.5f;
}

SDL_BlendMode sdl_blend(BlendMode m) {
  switch (m) {
    case BlendMode::kAdd:
      return SDL_BLENDMODE_ADD;
    case BlendMode::kMul:
      return SDL_BLENDMODE_MUL;
    case BlendMode::kDisabled:
      return SDL_BLENDMODE_NONE;
    default:
      return SDL_BLENDMODE_BLEND;
  }
}

// Rounds to the nearest step and clamps, so colours that modulation pushes past 1 saturate instead
// of wrapping: 0.5 gives 128 and 1.5 gives 255.
uint8_t to8(float v) {
  return uint8_t(std::clamp(int(v * 255.0f + 0.5f), 0, 255));
}

// A blended copy of `src` to an equal-sized `dst`, its `opaque` part (texture pixels) copied
// from `inside` (those pixels alone, never blended) and the rest around it blended: the same
// pixels for a fraction of the work. False (nothing drawn) when the opaque part is too small a
// share to pay for the extra copies.
bool opaque_part_pays(const SDL_Rect& opaque, const SDL_Rect& src) {
  const int x0 = std::max(opaque.x, src.x), y0 = std::max(opaque.y, src.y);
  const int x1 = std::min(opaque.x + opaque.w, src.x + src.w);
  const int y1 = std::min(opaque.y + opaque.h, src.y + src.h);
  // The overlap must reach both this floor and half of src: a 64 x 64 source needs 2048 opaque
  // pixels, while a 32 x 32 one needs 1024, not 512.
  constexpr int kMinInside = 1024;
  return x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) >= std::max(kMinInside, src.w * src.h / 2);
}

bool copy_opaque_inside(SDL_Renderer* r, SDL_Texture* tex, SDL_Texture* inside,
                        const SDL_Rect& opaque, const SDL_Rect& src, const SDL_Rect& dst) {
  if (!opaque_part_pays(opaque, src)) return false;
  const int x0 = std::max(opaque.x, src.x), y0 = std::max(opaque.y, src.y);
  const int x1 = std::min(opaque.x + opaque.w, src.x + src.w);
  const int y1 = std::min(opaque.y + opaque.h, src.y + src.h);
  // src and dst have the same size, so one offset takes any texture pixel to its screen pixel.
  const int dx = dst.x - src.x, dy = dst.y - src.y;
  // Copies the texture pixels from (ax, ay) up to, not including, (bx, by), and skips empty
  // strips. (ox, oy) is where `from` begins within the full texture: zero for the texture itself,
  // the corner of the opaque rect for `inside`.
  const auto copy = [&](SDL_Texture* from, int ax, int ay, int bx, int by, int ox, int oy) {
    if (bx <= ax || by <= ay) return;
    const SDL_Rect s{ax - ox, ay - oy, bx - ax, by - ay}, d{ax + dx, ay + dy, bx - ax, by - ay};
    SDL_RenderCopy(r, from, &s, &d);
  };
  // The strips above and below take the full width, and those at the sides only the rows between,
  // so no pixel is blended twice.
  const int sx1 = src.x + src.w, sy1 = src.y + src.h;
  copy(tex, src.x, src.y, sx1, y0, 0, 0);  // above
  copy(tex, src.x, y1, sx1, sy1, 0, 0);    // below
  copy(tex, src.x, y0, x0, y1, 0, 0);      // left
  copy(tex, x1, y0, sx1, y1, 0, 0);        // right
  copy(inside, x0, y0, x1, y1, opaque.x, opaque.y);
  return true;
}

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The bounding box of points (Vector2 or SDL_FPoint), grown by `grow` on each side.
template <typename P>
std::array<float, 4> box_of(const std::vector<P>& pts, float grow) {
  // Starts from the first point, so the vector must not be empty; both callers test for that.
  float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
  for (const P& q : pts) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  return {x0 - grow, y0 - grow, x1 + grow, y1 + grow};
}

// Covers the same area with a size that is not negative: position 10 with size -4 becomes position
// 6 with size 4.
Rect2 normalized(const Rect2& r) {
  Rect2 o = r;
  if (o.size.x < 0) {
    o.position.x += o.size.x;
    o.size.x = -o.size.x;
  }
  if (o.size.y < 0) {
    o.position.y += o.size.y;
    o.size.y = -o.size.y;
  }
  return o;
}

// Every corner must turn the way the whole outline winds; the factor s makes one test serve both
// windings. The small allowance lets straight corners and repeated points through.
bool is_convex(std::span<const Vector2> p) {
  const size_t n = p.size();
  const float s = signed_area(p) >= 0 ? 1.0f : -1.0f;
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    if ((b - a).cross(c - b) * s < -1e-6f) return false;
  }
  return true;
}

// Signs that differ put the point on different sides of the edges, hence outside. This works for
// either winding, and a point on an edge counts as inside, so a vertex that touches a candidate
// ear blocks it.
bool point_in_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// The pixels whose centres lie inside a convex outline (screen pixels), as rows; rows of the
// same span merge into one rect. `y_lo`/`y_hi` bound the rows that may be visible.
void convex_rows(std::span<const Vector2> q, int y_lo, int y_hi, std::vector<SDL_Rect>& out) {
  out.clear();
  const int n = int(q.size());
  int top = 0, bottom = 0;
  for (int i = 1; i < n; ++i) {
    if (q[i].y < q[top].y) top = i;
    if (q[i].y > q[bottom].y) bottom = i;
  }
  // The first pixel whose centre is at or past v (kept in int range far off screen).
  auto pixel = [](float v) {
    // Pixel k has its centre at k + 0.5, so 2.5 gives 2 and 2.6 gives 3. The same function gives
    // the first pixel of a span and the one past its end, so shapes with a common edge neither
    // share nor miss a pixel.
    constexpr float kFar = float(1 << 24);
    return int(std::ceil(std::clamp(v, -kFar, kFar) - 0.5f));
  };
  const int ry0 = std::max(y_lo, pixel(q[top].y));
  const int ry1 = std::min(y_hi, pixel(q[bottom].y));
  // Two chains from the top vertex to the bottom one, each walked forward only.
  struct Chain {
    // A step of n - 1 modulo n walks backwards without a negative index.
    int from, step;
  } chains[2] = {{top, 1}, {top, n - 1}};
  auto x_at = [&](Chain& c, float yc) {
    int to = (c.from + c.step) % n;
    // Moves on until the edge from `from` to `to` reaches down to yc. As yc only grows from row to
    // row, no vertex has to be looked at again once it is passed.
    while (c.from != bottom && q[to].y < yc) {
      c.from = to;
      to = (c.from + c.step) % n;
    }
    const Vector2 a = q[c.from], b = q[to];
    const float dy = b.y - a.y;
    return dy > 1e-6f ? a.x + (b.x - a.x) * ((yc - a.y) / dy) : std::max(a.x, b.x);
  };
  for (int y = ry0; y < ry1; ++y) {
    const float yc = float(y) + 0.5f;
    const float xa = x_at(chains[0], yc), xb = x_at(chains[1], yc);
    // Which chain is on the left depends on the winding, so the two crossings are sorted here.
    const int x0 = pixel(std::min(xa, xb)), x1 = pixel(std::max(xa, xb));
    if (x1 <= x0) continue;
    SDL_Rect* last = out.empty() ? nullptr : &out.back();
    // Grows the last rect when it ends right above this row with the same span; an upright
    // rectangle comes out as a single rect.
    if (last && last->x == x0 && last->w == x1 - x0 && last->y + last->h == y)
      last->h++;
    else
      out.push_back(SDL_Rect{x0, y, x1 - x0, 1});
  }
}

}  // namespace

// The stack starts with one state and keeps at least one, since pop refuses to remove the last.
// The reserves only spare early regrowth.
Canvas::Canvas(RenderDevice& device) : _device(device) {
  _stack.reserve(32);
  _stack.emplace_back();
  _update_screen(_stack.back());
  _verts.reserve(4096);
  _indices.reserve(8192);
}

Canvas::~Canvas() = default;

void Canvas::begin(const Transform2D& base) {
  // Triangles still queued belong to the old batch texture and blend mode, so they go out before
  // those are reset below.
  flush();
  _base = base;
  _stack.clear();
  _stack.emplace_back();
  _update_screen(_stack.back());
  // The root clip is the widest one for the whole stack: clip_rect narrows it and clear_clip comes
  // back to it.
  _stack.back().clip = _root_clip;
  _stack.back().clipped = _root_clipped;
  _batch_texture = nullptr;
  _batch_blend = BlendMode::kMix;
  // RenderDevice::begin_frame has just removed the clip.
  _clip_known = true;
  // Together with _clip_known this says that SDL has no clip now, so the first _prepare sets one
  // only if the state asks for it.
  _applied_clipped = false;
}

// Each saved state caches the base times its own transform, so all of them are worked out again;
// otherwise a later pop would bring back the old base. Vertices already queued are in pixels and
// stay where they are.
void Canvas::set_base_transform(const Transform2D& base) {
  _base = base;
  for (State& s : _stack) _update_screen(s);
}

// pixel_scale is the square root of the area factor, a mean of the two axes: scales of 2 and 8
// give 4. A collapsed transform gets a tiny value instead of 0, so that dividing by it stays
// finite.
void Canvas::_update_screen(State& s) {
  s.screen = _base * s.xform;
  float det = std::abs(s.screen.x.cross(s.screen.y));
  s.pixel_scale = det > 1e-12f ? std::sqrt(det) : 1e-6f;
}

void Canvas::push() {
  State s = _cur();
  _stack.push_back(s);
}

void Canvas::pop() {
  if (_stack.size() <= 1) {
    log_error("Canvas pop without a matching push");
    return;
  }
  _stack.pop_back();
}

void Canvas::set_transform(const Transform2D& t) {
  _cur().xform = t;
  _update_screen(_cur());
}

void Canvas::transform_by(const Transform2D& t) {
  // Multiplied on the right, so t acts on points first and the transform so far acts on the
  // result.
  _cur().xform = _cur().xform * t;
  _update_screen(_cur());
}

void Canvas::set_modulate(Color c) {
  _cur().modulate = c;
}
void Canvas::modulate_by(Color c) {
  _cur().modulate = _cur().modulate * c;
}
void Canvas::set_blend_mode(BlendMode mode) {
  _cur().blend = mode;
}

// Clips to the box around the four transformed corners, so a turned rect clips to its bounding
// box. The result is the overlap with the current clip and can only get smaller; push before and
// pop after to return to the wider one.
void Canvas::clip_rect(const Rect2& rect) {
  State& s = _cur();
  Rect2 r = normalized(rect);
  Vector2 c[4] = {s.screen.xform(r.position), s.screen.xform({r.end().x, r.position.y}),
                  s.screen.xform(r.end()), s.screen.xform({r.position.x, r.end().y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // A pixel belongs to the clip when its centre does.
  const auto narrowed = [&](const SDL_Rect& within, bool bounded) {
    // An edge at 10.4 rounds to 10, as the centre of pixel 10 (10.5) is inside; one at 10.6 rounds
    // to 11.
    int ix0 = int(std::lround(x0)), iy0 = int(std::lround(y0));
    int ix1 = int(std::lround(x1)), iy1 = int(std::lround(y1));
    if (bounded) {
      ix0 = std::max(ix0, within.x);
      iy0 = std::max(iy0, within.y);
      ix1 = std::min(ix1, within.x + within.w);
      iy1 = std::min(iy1, within.y + within.h);
    }
    // Rects that do not meet give a size of zero, not a negative one, and _prepare then refuses to
    // draw.
    return SDL_Rect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
  };
  s.clip = narrowed(s.clip, s.clipped);
  s.clipped = true;
  if (_tracking) {
    // Kept apart from clip, which also holds the root clip and clips set before begin_bounds. The
    // bounds are cut only by clips set since tracking began.
    s.bounds_clip = narrowed(s.bounds_clip, s.bounds_clipped);
    s.bounds_clipped = true;
  }
}

// Goes back to the root clip, which need not mean drawing without a clip.
void Canvas::clear_clip() {
  State& s = _cur();
  s.clipped = _root_clipped;
  s.clip = _root_clip;
  s.bounds_clipped = false;
}

// Only stores the clip. States take it up at the next begin or clear_clip; null means no root
// clip.
void Canvas::set_root_clip(const SDL_Rect* clip) {
  _root_clipped = clip != nullptr;
  _root_clip = clip ? *clip : SDL_Rect{0, 0, 0, 0};
}

void Canvas::begin_bounds() {
  _fold_pending();
  _tracking = true;
  // An inside-out box that the first fold replaces. If nothing is folded in, end_bounds finds no
  // extent and returns an empty rect.
  _bx0 = _by0 = std::numeric_limits<float>::infinity();
  _bx1 = _by1 = -std::numeric_limits<float>::infinity();
  // Vertices queued earlier in the same batch lie before this index and stay out of the new
  // bounds.
  _bounds_from = _verts.size();
  _cur().bounds_clipped = false;
  _pending_clipped = false;
  _clip_sensitive = false;
}

Rect2 Canvas::end_bounds() {
  _fold_pending();
  _tracking = false;
  if (!(_bx1 > _bx0) || !(_by1 > _by0)) return {};
  return Rect2(_bx0, _by0, _bx1 - _bx0, _by1 - _by0);
}

void Canvas::set_measuring(bool on) {
  // What was queued goes out (or, when measuring ends, is dropped) before the switch.
  flush();
  _measuring = on;
  // Makes the next _prepare hand the clip to SDL again instead of relying on the one noted before
  // the switch.
  _clip_known = false;
}

// Decides only whether pixels are written. A device that does not rasterize still has its batches
// counted in the stats, whereas measuring skips those too.
bool Canvas::_fills() const {
  return _device.rasterizes() && !_measuring;
}

void Canvas::_fold_box(float x0, float y0, float x1, float y1, const SDL_Rect* clip) {
  if (clip) {
    x0 = std::max(x0, float(clip->x));
    y0 = std::max(y0, float(clip->y));
    x1 = std::min(x1, float(clip->x + clip->w));
    y1 = std::min(y1, float(clip->y + clip->h));
  }
  // Turns away boxes that the clip has cut to nothing, which would otherwise stretch the total.
  // Written with a negation so that NaN coordinates are refused as well.
  if (!(x1 > x0) || !(y1 > y0)) return;
  _bx0 = std::min(_bx0, x0);
  _by0 = std::min(_by0, y0);
  _bx1 = std::max(_bx1, x1);
  _by1 = std::max(_by1, y1);
}

// Takes the vertices from _bounds_from to the end, which share one bounds clip, into the tracked
// box. It has to run before _pending_clip changes and before _verts is cleared, or vertices would
// be cut by the wrong clip or lost.
void Canvas::_fold_pending() {
  if (!_tracking) return;
  if (_bounds_from < _verts.size()) {
    float x0 = std::numeric_limits<float>::infinity(), y0 = x0;
    float x1 = -x0, y1 = -x0;
    for (size_t i = _bounds_from; i < _verts.size(); ++i) {
      const SDL_FPoint& p = _verts[i].position;
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    _fold_box(x0, y0, x1, y1, _pending_clipped ? &_pending_clip : nullptr);
  }
  _bounds_from = _verts.size();
}

Rect2 Canvas::get_clip_rect_pixels() const {
  const SDL_Rect& c = _cur().clip;
  return Rect2(float(c.x), float(c.y), float(c.w), float(c.h));
}

// Notes what SDL was given, so that _prepare can tell a change of clip by comparing with it.
void Canvas::_apply_clip() {
  const State& s = _cur();
  SDL_RenderSetClipRect(_device.sdl_renderer(), s.clipped ? &s.clip : nullptr);
  _applied_clipped = s.clipped;
  _applied_clip = s.clip;
  _clip_known = true;
}

// Returns the index of the first vertex the caller will add, or -1 when nothing can show (the
// texture has no SDL texture, or the clip is empty); the caller must then add nothing. The counts
// only reserve room. Direct drawing passes 0, 0 to get just the clip and batch state in place.
int Canvas::_prepare(Texture* texture, int vertex_count, int index_count) {
  SDL_Texture* st = nullptr;
  if (texture) {
    st = texture->get_sdl_texture(_device);
    if (!st) return -1;
  }
  const State& s = _cur();
  if (s.clipped && (s.clip.w <= 0 || s.clip.h <= 0)) return -1;
  // The rects are compared only when a clip is on, since an unclipped state may hold any leftover
  // rect.
  bool clip_change = !_clip_known || s.clipped != _applied_clipped ||
                     (s.clipped && !same_rect(s.clip, _applied_clip));
  if (st != _batch_texture || s.blend != _batch_blend || clip_change) {
    // What is queued must go out under the old texture, blend mode and clip, so this comes before
    // they are replaced.
    flush();
    _batch_texture = st;
    _batch_blend = s.blend;
    if (clip_change) _apply_clip();
  }
  if (_tracking) {
    _fold_pending();
    _pending_clip = s.bounds_clip;
    _pending_clipped = s.bounds_clipped;
  }
  _verts.reserve(_verts.size() + vertex_count);
  _indices.reserve(_indices.size() + index_count);
  return int(_verts.size());
}

// Sends the queue and empties it, whether or not SDL succeeds. The bounds are folded first because
// clearing _verts would lose them. While measuring, the triangles are dropped after that fold.
void Canvas::flush() {
  _fold_pending();
  if (!_indices.empty() && !_measuring) {
    SDL_Renderer* r = _device.sdl_renderer();
    SDL_BlendMode bm = sdl_blend(_batch_blend);
    // SDL blends textured geometry by the texture's own mode and plain geometry by the renderer's
    // draw mode, so only the one that applies is set.
    if (_batch_texture)
      SDL_SetTextureBlendMode(_batch_texture, bm);
    else
      SDL_SetRenderDrawBlendMode(r, bm);
    // _draw_opaque_runs returns true when it has drawn the whole batch itself; the single call for
    // everything is used only when it declines.
    if (_fills() && !_draw_opaque_runs(r) &&
        SDL_RenderGeometry(r, _batch_texture, _verts.data(), int(_verts.size()), _indices.data(),
                           int(_indices.size())) != 0) {
      log_error("Failed to draw geometry: %s", SDL_GetError());
    }
    RenderStats& st = _device.mutable_stats();
    st.batches++;
    st.vertices += int(_verts.size());
    st.triangles += int(_indices.size() / 3);
  }
  _verts.clear();
  _indices.clear();
  _bounds_from = 0;
}

// Splits the index list, in order, into large runs of full alpha and the stretches between them,
// and draws each with its own blend mode. Returns false with nothing drawn when no run is large
// enough, which leaves the batch to flush.
bool Canvas::_draw_opaque_runs(SDL_Renderer* r) {
  // On GL, a triangle of full alpha blended as usual comes out as it is: drawn unblended, the
  // same pixels cost less, and a rasteriser on the CPU drops what lay under a tile it covers.
  // Each run is a draw of its own, so only large ones are worth it.
  if (_batch_texture || _batch_blend != BlendMode::kMix || _device.is_software() ||
      !is_draw_cache_enabled())
    return false;
  constexpr float kMinRun = 4096;  // pixels
  _runs.clear();
  const int n = int(_indices.size());
  const auto solid = [&](int t) {
    for (int k = t; k < t + 3; ++k)
      if (_verts[size_t(_indices[size_t(k)])].color.a != 255) return false;
    return true;
  };
  bool any = false;
  for (int i = 0; i < n;) {
    const bool opaque = solid(i);
    float area = 0;
    int end = i;
    for (; end < n && solid(end) == opaque; end += 3) {
      if (!opaque) continue;
      const SDL_FPoint& a = _verts[size_t(_indices[size_t(end)])].position;
      const SDL_FPoint& b = _verts[size_t(_indices[size_t(end + 1)])].position;
      const SDL_FPoint& c = _verts[size_t(_indices[size_t(end + 2)])].position;
      // Half the cross product of two sides is the triangle's area in pixels. Triangles that
      // overlap are counted in full each time.
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    const bool own = opaque && area >= kMinRun;
    any = any || own;
    // A run stores only the index where it ends. Small opaque runs join the blended stretch before
    // them, since blending gives them the same pixels: blended to 6, small opaque to 9, blended to
    // 12 and large opaque to 300 become {12, false}, {300, true}.
    if (!_runs.empty() && !own && !_runs.back().second)
      _runs.back().first = end;
    else
      _runs.push_back({end, own});
    i = end;
  }
  if (!any) return false;
  int from = 0;
  for (const auto& [end, opaque] : _runs) {
    SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // All vertices are passed each time because the indices count from the start of the batch;
    // only the index range moves.
    if (SDL_RenderGeometry(r, nullptr, _verts.data(), int(_verts.size()), _indices.data() + from,
                           end - from) != 0)
      log_error("Failed to draw geometry: %s", SDL_GetError());
    from = end;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return true;
}

// The state's modulate is multiplied in here, when a shape is queued, so a later change of
// modulate leaves queued vertices alone.
SDL_Color Canvas::_sdl_color(Color c) const {
  const Color& m = _cur().modulate;
  return SDL_Color{to8(c.r * m.r), to8(c.g * m.g), to8(c.b * m.b), to8(c.a * m.a)};
}

// ---- outlines ----------------------------------------------------------------------------

int Canvas::circle_segments(float radius) const {
  float r = std::abs(radius) * get_pixel_scale();
  // Below half a pixel the formula is no use: under a radius of 0.125 the argument of acos would
  // fall below -1.
  if (r <= kCircleTolerancePx * 2) return 8;
  // A chord over the angle s strays r * (1 - cos(s / 2)) from the circle; this solves for s. A
  // radius of 100 pixels gives a step of about 0.1415 and so ceil(44.4) = 45 segments.
  float step = 2.0f * std::acos(1.0f - kCircleTolerancePx / r);
  int n = int(std::ceil(float(kTau) / step));
  return std::clamp(n, 8, 256);
}

// Appends to out without clearing it, so several outlines can follow each other in one vector. A
// positive max_detail caps the segments of each corner; zero or less leaves the count to
// circle_segments.
void Canvas::build_rounded_rect(const Rect2& rect_in, const float radii_in[4], int max_detail,
                                std::vector<Vector2>& out) const {
  Rect2 rect = normalized(rect_in);
  float w = rect.size.x, h = rect.size.y;
  float r[4];
  for (int i = 0; i < 4; ++i) r[i] = std::max(0.0f, radii_in[i]);
  // Scale all radii down together when neighbours would overlap (as CSS does).
  float f = 1.0f;
  auto fit = [&](float a, float b, float len) {
    // Radii of 30 and 50 on a side of 40 give f = 0.5, so 15 and 25 just fill the side. The
    // smallest factor of the four sides applies to all corners.
    if (a + b > len && a + b > 0) f = std::min(f, len / (a + b));
  };
  fit(r[kCornerTopLeft], r[kCornerTopRight], w);
  fit(r[kCornerBottomLeft], r[kCornerBottomRight], w);
  fit(r[kCornerTopLeft], r[kCornerBottomLeft], h);
  fit(r[kCornerTopRight], r[kCornerBottomRight], h);
  for (float& v : r) v *= f;

  Vector2 p = rect.position, e = rect.end();
  // Corner centres and start angles, clockwise on screen starting with the top-right corner so
  // that the first edge is the top one.
  struct C {
    Vector2 center;
    float radius;
    float a0;
  } corners[4] = {
      {{e.x - r[kCornerTopRight], p.y + r[kCornerTopRight]}, r[kCornerTopRight], float(kPi * 1.5)},
      {{e.x - r[kCornerBottomRight], e.y - r[kCornerBottomRight]}, r[kCornerBottomRight], 0.0f},
      {{p.x + r[kCornerBottomLeft], e.y - r[kCornerBottomLeft]},
       r[kCornerBottomLeft],
       float(kPi * 0.5)},
      {{p.x + r[kCornerTopLeft], p.y + r[kCornerTopLeft]}, r[kCornerTopLeft], float(kPi)},
  };
  size_t start = out.size();
  auto add = [&](Vector2 v) {
    // Skips a point that falls on the one before it, as happens where two arcs meet in the middle
    // of a side. Points that were in out before this call are not compared.
    if (out.size() > start && (out.back() - v).length_squared() < 1e-8f) return;
    out.push_back(v);
  };
  for (const C& c : corners) {
    // With no radius the centre is the corner itself, so one point is enough.
    if (c.radius <= 0) {
      add(c.center);
      continue;
    }
    // A quarter of the full circle's segments, rounded up: 45 gives 12.
    int seg = std::max(1, (circle_segments(c.radius) + 3) / 4);
    if (max_detail > 0) seg = std::min(seg, max_detail);
    for (int i = 0; i <= seg; ++i) {
      float a = c.a0 + float(kPi * 0.5) * float(i) / float(seg);
      add(c.center + Vector2{std::cos(a), std::sin(a)} * c.radius);
    }
  }
  // The last arc can end on the very first point; the outline is closed by its users, so the
  // repeat is dropped.
  if (out.size() - start > 1 && (out.back() - out[start]).length_squared() < 1e-8f) out.pop_back();
}

// Shifts every edge by d, outwards when positive, by moving each point along the middle of its two
// edge normals. Count and order are kept, so out[i] belongs to p[i] and callers can join the two
// outlines by index. p must not be a view of out, which is written while p is still read. Fewer
// than three points are copied unmoved.
void Canvas::offset_outline(std::span<const Vector2> p, float d, std::vector<Vector2>& out) {
  size_t n = p.size();
  out.resize(n);
  if (n < 3) {
    for (size_t i = 0; i < n; ++i) out[i] = p[i];
    return;
  }
  float s = signed_area(p) >= 0 ? 1.0f : -1.0f;
  for (size_t i = 0; i < n; ++i) {
    // Repeated points (square corners of shared outlines) take their neighbours' directions.
    Vector2 e1, e2;
    for (size_t k = 1; k < n && e1 == Vector2{}; ++k) e1 = (p[i] - p[(i + n - k) % n]).normalized();
    for (size_t k = 1; k < n && e2 == Vector2{}; ++k) e2 = (p[(i + k) % n] - p[i]).normalized();
    if (e1 == Vector2{}) e1 = e2;
    if (e2 == Vector2{}) e2 = e1;
    Vector2 n1 = Vector2{e1.y, -e1.x} * s, n2 = Vector2{e2.y, -e2.x} * s;
    Vector2 m = n1 + n2;
    float len = m.length();
    // Edges that double back have normals that cancel, so one of them is taken as it is.
    m = len < 1e-4f ? n1 : m / len;
    float c = m.dot(n1);
    // At a right angle c is 0.707, so the point moves 1.414 * d, which shifts both edges by
    // exactly d.
    float scale = c > 1.0f / kMaxMiter ? 1.0f / c : kMaxMiter;
    out[i] = p[i] + m * (d * scale);
  }
}

void Canvas::_zigzag(int base, int n) {
  // Thin bands across the shape instead of a fan: the software renderer scans each triangle's
  // bounding box, so a fan of a large circle costs many times its area.
  _index(base, base + 1, base + n - 1);
  // i and j close in from both sides in turn. Six points give (0, 1, 5), (1, 2, 5), (2, 4, 5), (2,
  // 3, 4): n - 2 triangles, as with a fan.
  int i = 1, j = n - 1;
  bool left = true;
  while (j - i > 1) {
    if (left) {
      _index(base + i, base + i + 1, base + j);
      ++i;
    } else {
      _index(base + i, base + j - 1, base + j);
      --j;
    }
    left = !left;
  }
}

// Returns false only when the renderer is not the software one and the caller must use triangles.
// True means the fill is dealt with, even when nothing was drawn.
bool Canvas::_software_fill_convex(std::span<const Vector2> points, SDL_Color c) {
  // SDL's software triangle filler drops a triangle next to two that form an axis-aligned
  // rectangle (wedge-shaped holes in circles and polygons) and scans each triangle's bounding
  // box; rows of rects are exact, share no edges and skip nothing.
  if (!_device.is_software()) return false;
  if (_prepare(nullptr, 0, 0) < 0) return true;
  // The rects below go straight to SDL, so what was queued earlier has to be painted first.
  flush();
  // Kept between calls for their capacity only; both are refilled each time.
  static thread_local std::vector<Vector2> screen;
  static thread_local std::vector<SDL_Rect> rows;
  screen.clear();
  const Transform2D& t = _cur().screen;
  // Whole pixels, as SDL's triangle filler takes its vertices, so that edges shared with
  // triangles (borders, feathered rims) meet without gaps or overlaps.
  for (const Vector2& p : points) {
    Vector2 v = t.xform(p);
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return true;  // broken outline: nothing
    screen.push_back({std::trunc(v.x), std::trunc(v.y)});
  }
  const State& s = _cur();
  if (_tracking && !screen.empty()) {
    // Truncated to whole pixels: the pixel at the far end counts too.
    const auto b = box_of(screen, 1);
    // These points never enter _verts, so _fold_pending would miss them.
    _fold_box(b[0], b[1], b[2], b[3], s.bounds_clipped ? &s.bounds_clip : nullptr);
  }
  if (_measuring) return true;
  SDL_Rect view{0, 0, 0, 0};
  SDL_RenderGetViewport(_device.sdl_renderer(), &view);
  const int y_lo = s.clipped ? s.clip.y : 0, y_hi = s.clipped ? s.clip.y + s.clip.h : view.h;
  convex_rows(screen, y_lo, y_hi, rows);
  SDL_BlendMode bm = sdl_blend(s.blend);
  if (_device.rasterizes() && !rows.empty() && c.a > 0) {
    SDL_Renderer* r = _device.sdl_renderer();
    // A colour of full alpha replaces what is under it with or without blending, so the cheaper
    // mode is used.
    SDL_SetRenderDrawBlendMode(r,
                               c.a == 255 && bm == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : bm);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRects(r, rows.data(), int(rows.size()));
  }
  RenderStats& st = _device.mutable_stats();
  st.batches++;
  st.vertices += int(points.size());
  st.triangles += int(points.size()) - 2;
  return true;
}

// Feather is a width in pixels. Half of it goes inwards and half outwards: the inside is solid,
// and a rim fades to alpha 0, so the true outline lies in the middle of the fade.
void Canvas::fill_convex(std::span<const Vector2> points, Color color, float feather) {
  int n = int(points.size());
  if (n < 3) return;
  SDL_Color c = _sdl_color(color);
  if (feather <= 0) {
    if (_software_fill_convex(points, c)) return;
    int b = _prepare(nullptr, n, 3 * (n - 2));
    if (b < 0) return;
    for (const Vector2& p : points) _vertex(p, c);
    _zigzag(b, n);
    return;
  }
  // The outline is in local units: at a pixel scale of 2 a feather of 1 pixel is 0.5 units.
  float f = feather / get_pixel_scale();
  offset_outline(points, -f * 0.5f, _pts2);
  offset_outline(points, f * 0.5f, _pts3);
  // If the rows have filled the inside, the inner points are still queued because the rim needs
  // them, but the triangles across the inside are left out.
  const bool rows = _software_fill_convex(_pts2, c);
  int b = _prepare(nullptr, 2 * n, (rows ? 0 : 3 * (n - 2)) + 6 * n);
  if (b < 0) return;
  SDL_Color c0 = c;
  c0.a = 0;
  for (const Vector2& p : _pts2) _vertex(p, c);
  for (const Vector2& p : _pts3) _vertex(p, c0);
  if (!rows) _zigzag(b, n);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    _index(b + i, b + n + i, b + n + j);
    _index(b + i, b + n + j, b + j);
  }
}

// Joins inner[i] to outer[i] all the way round and back to the start, and the colours blend across
// the band. Both outlines should have matching order; points beyond the shorter one are ignored.
void Canvas::fill_ring(std::span<const Vector2> inner, std::span<const Vector2> outer,
                       Color inner_color, Color outer_color) {
  int n = int(std::min(inner.size(), outer.size()));
  if (n < 2) return;
  int b = _prepare(nullptr, 2 * n, 6 * n);
  if (b < 0) return;
  SDL_Color ci = _sdl_color(inner_color), co = _sdl_color(outer_color);
  for (int i = 0; i < n; ++i) _vertex(inner[i], ci);
  for (int i = 0; i < n; ++i) _vertex(outer[i], co);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    _index(b + i, b + n + i, b + n + j);
    _index(b + i, b + n + j, b + j);
  }
}

// ---- shapes ------------------------------------------------------------------------------

void Canvas::draw_rect(const Rect2& rect_in, Color color, bool filled, float width,
                       bool antialiased) {
  Rect2 r = normalized(rect_in);
  Vector2 p[4] = {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
  if (!filled) {
    _stroke(std::span<const Vector2>(p, 4), std::span<const Color>(&color, 1), width, antialiased,
            true);
    return;
  }
  if (antialiased) {
    fill_convex(std::span<const Vector2>(p, 4), color, 1.0f);
    return;
  }
  SDL_Color c = _sdl_color(color);
  // Without a texture _software_copy fills a plain rect. Other renderers make it return false, and
  // turned or skewed rects fail the test before it; both go on to the two triangles.
  if (_axis_aligned_quad(p) &&
      _software_copy(nullptr, _cur().screen.xform(p[0]), _cur().screen.xform(p[2]), {}, {}, c))
    return;
  int b = _prepare(nullptr, 4, 6);
  if (b < 0) return;
  for (auto& v : p) _vertex(v, c);
  _index(b, b + 1, b + 3);
  _index(b + 1, b + 2, b + 3);
}

void Canvas::draw_circle(Vector2 center, float radius, Color color, bool filled, float width,
                         bool antialiased) {
  if (radius <= 0) return;
  const State& st = _cur();
  // Not done while tracking, since the bounds ignore the root clip and a circle outside it still
  // counts towards them.
  if (st.clipped && !_tracking) {
    // Wholly outside the clip (a sprinkle of dots drawn again for each area of a frame): no
    // pixel would change.
    const Vector2 c = st.screen.xform(center);
    // The sum of the two axis lengths is never less than the greatest stretch of the transform,
    // and two spare pixels cover soft edges and rounding, so no visible circle is skipped.
    const float r =
        (radius + std::max(width, 0.0f)) * (st.screen.x.length() + st.screen.y.length()) + 2;
    if (c.x + r <= float(st.clip.x) || c.y + r <= float(st.clip.y) ||
        c.x - r >= float(st.clip.x + st.clip.w) || c.y - r >= float(st.clip.y + st.clip.h))
      return;
  }
  int n = circle_segments(radius);
  _pts.resize(n);
  for (int i = 0; i < n; ++i) {
    // Starts at the top and runs clockwise on screen. The last point stops one step short of the
    // first, as the outline is closed by whoever draws it.
    float a = float(-kPi * 0.5 + kTau * i / n);
    _pts[i] = center + Vector2{std::cos(a), std::sin(a)} * radius;
  }
  if (filled) {
    fill_convex(_pts, color, antialiased ? 1.0f : 0.0f);
  } else {
    _stroke(_pts, std::span<const Color>(&color, 1), width, antialiased, true);
  }
}

void Canvas::draw_arc(Vector2 center, float radius, float start_angle, float end_angle,
                      int point_count, Color color, float width, bool antialiased) {
  if (radius <= 0) return;
  float sweep = end_angle - start_angle;
  // A full turn is drawn as a closed circle, so that it has no ends and no seam.
  if (std::abs(sweep) >= float(kTau) - 1e-4f) {
    draw_circle(center, radius, color, false, width, antialiased);
    return;
  }
  // Without a usable point_count the share of a full circle decides: a quarter of 45 segments
  // gives ceil(11.25) = 12 segments and so 13 points.
  int n = point_count >= 2
              ? point_count
              : std::max(
                    2, int(std::ceil(circle_segments(radius) * std::abs(sweep) / float(kTau))) + 1);
  _pts.resize(n);
  for (int i = 0; i < n; ++i) {
    float a = start_angle + sweep * float(i) / float(n - 1);
    _pts[i] = center + Vector2{std::cos(a), std::sin(a)} * radius;
  }
  _stroke(_pts, std::span<const Color>(&color, 1), width, antialiased, false);
}

void Canvas::draw_pie(Vector2 center, float radius, float start_angle, float end_angle, Color color,
                      bool antialiased) {
  if (radius <= 0) return;
  float sweep = end_angle - start_angle;
  if (std::abs(sweep) >= float(kTau) - 1e-4f) {
    draw_circle(center, radius, color, true, -1, antialiased);
    return;
  }
  int seg = std::max(1, int(std::ceil(circle_segments(radius) * std::abs(sweep) / float(kTau))));
  _pts.resize(seg + 2);
  _pts[0] = center;
  for (int i = 0; i <= seg; ++i) {
    float a = start_angle + sweep * float(i) / float(seg);
    _pts[i + 1] = center + Vector2{std::cos(a), std::sin(a)} * radius;
  }
  // Up to half a turn the slice is convex. Beyond that the corner at the centre points inwards,
  // and the zigzag of fill_convex would cover the gap, so the outline is triangulated as concave.
  if (std::abs(sweep) <= float(kPi))
    fill_convex(_pts, color, antialiased ? 1.0f : 0.0f);
  else
    _fill_polygon(_pts, std::span<const Color>(&color, 1), {}, nullptr, antialiased);
}

void Canvas::draw_line(Vector2 from, Vector2 to, Color color, float width, bool antialiased) {
  Vector2 p[2] = {from, to};
  _stroke(std::span<const Vector2>(p, 2), std::span<const Color>(&color, 1), width, antialiased,
          false);
}

void Canvas::draw_polyline(std::span<const Vector2> points, Color color, float width,
                           bool antialiased, bool closed) {
  _stroke(points, std::span<const Color>(&color, 1), width, antialiased, closed);
}

void Canvas::draw_polyline_colors(std::span<const Vector2> points, std::span<const Color> colors,
                                  float width, bool antialiased, bool closed) {
  if (colors.empty()) return;
  _stroke(points, colors, width, antialiased, closed);
}

void Canvas::_thin_lines(std::span<const Vector2> points, Color color, bool closed) {
  // One-pixel lines go to SDL's line drawing: exact pixels, as hardware thin lines are.
  if (_prepare(nullptr, 0, 0) < 0) return;
  flush();
  static thread_local std::vector<SDL_FPoint> pts;
  pts.clear();
  const Transform2D& t = _cur().screen;
  for (const Vector2& p : points) {
    Vector2 s = t.xform(p);
    pts.push_back(SDL_FPoint{s.x, s.y});
  }
  // SDL joins only consecutive points, so a closed line repeats its first one. _stroke passes at
  // least two points.
  if (closed) pts.push_back(pts.front());
  if (_tracking && !pts.empty()) {
    const auto b = box_of(pts, 1);
    const State& s = _cur();
    _fold_box(b[0], b[1], b[2], b[3], s.bounds_clipped ? &s.bounds_clip : nullptr);
  }
  if (_measuring) return;
  SDL_Renderer* r = _device.sdl_renderer();
  SDL_Color c = _sdl_color(color);
  SDL_SetRenderDrawBlendMode(r, sdl_blend(_cur().blend));
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  if (_device.rasterizes()) SDL_RenderDrawLinesF(r, pts.data(), int(pts.size()));
  _device.mutable_stats().batches++;
}

// Builds a strip: each point gives a row of `lanes` vertices across the line, and quads join
// neighbouring rows. Plain lines have two lanes; antialiased ones have four, of which the outer
// two are transparent, so the sides fade over a pixel.
void Canvas::_stroke(std::span<const Vector2> points_in, std::span<const Color> colors_in,
                     float width, bool aa, bool closed) {
  if (points_in.size() < 2 || colors_in.empty()) return;
  // Drop repeated points (they have no direction) but keep each point's colour.
  _pts2.clear();
  _cols.clear();
  for (size_t i = 0; i < points_in.size(); ++i) {
    if (!_pts2.empty() && (points_in[i] - _pts2.back()).length_squared() < 1e-10f) continue;
    _pts2.push_back(points_in[i]);
    // One colour serves all points, and a short list goes on with its last. The input index is
    // used, so a dropped point does not shift the colours after it.
    _cols.push_back(colors_in[colors_in.size() == 1 ? 0 : std::min(i, colors_in.size() - 1)]);
  }
  if (closed && _pts2.size() > 2 && (_pts2.front() - _pts2.back()).length_squared() < 1e-10f) {
    _pts2.pop_back();
    _cols.pop_back();
  }
  int n = int(_pts2.size());
  if (n < 2) return;
  // Closing a line of two points would draw the same stretch twice.
  if (n == 2) closed = false;
  // SDL's lines have a single colour and no soft edge, so only those cases can take this path.
  if (width <= 0 && !aa &&
      std::all_of(_cols.begin(), _cols.end(), [&](const Color& c) { return c == _cols[0]; })) {
    _thin_lines(_pts2, _cols[0], closed);
    return;
  }

  float px = 1.0f / get_pixel_scale();
  float w = width <= 0 ? px : width;
  float alpha_scale = 1.0f;
  if (w < px) {
    // Thinner than a pixel: one pixel wide, fainter.
    alpha_scale = w / px;
    w = px;
  }
  float half = w * 0.5f;
  float f = aa ? px : 0.0f;
  // An antialiased width of 4 at scale 1 is solid up to 1.5 from the middle and fades out at 2.5.
  // A line of one pixel has no solid part: its core is 0.
  float core = aa ? std::max(0.0f, half - f * 0.5f) : half;
  float outer = aa ? half + f * 0.5f : half;
  int lanes = aa ? 4 : 2;
  int segs = closed ? n : n - 1;
  int caps = (aa && !closed) ? 2 : 0;
  // Each cap adds one row of vertices and three quads, which is 18 indices.
  int b = _prepare(nullptr, lanes * (n + caps), segs * (lanes - 1) * 6 + caps * 18);
  if (b < 0) return;

  Vector2 first_dir, last_dir;
  for (int i = 0; i < n; ++i) {
    Vector2 p = _pts2[i];
    bool has_in = i > 0 || closed, has_out = i < n - 1 || closed;
    Vector2 din = has_in ? (p - _pts2[(i + n - 1) % n]).normalized() : Vector2{};
    Vector2 dout = has_out ? (_pts2[(i + 1) % n] - p).normalized() : Vector2{};
    Vector2 nrm;
    float scale = 1.0f;
    if (has_in && has_out) {
      Vector2 t = din + dout;
      float len = t.length();
      // The line turns straight back here and the two directions cancel, so the incoming one alone
      // gives the normal.
      if (len < 1e-4f) {
        nrm = perp(din);
      } else {
        nrm = perp(t / len);
        float c = nrm.dot(perp(din));
        // Widens the row at a corner so that both stretches keep their width: 1.414 times at a
        // right angle, and 4 times at most.
        scale = c > 1.0f / kMaxMiter ? 1.0f / c : kMaxMiter;
      }
    } else {
      nrm = perp(has_in ? din : dout);
    }
    // Both directions run along the line, so the first cap is shifted against its own and the last
    // cap with its own.
    if (i == 0) first_dir = has_out ? dout : din;
    if (i == n - 1) last_dir = has_in ? din : dout;
    Color col = _cols[i];
    col.a *= alpha_scale;
    SDL_Color c = _sdl_color(col), c0 = c;
    c0.a = 0;
    if (aa) {
      _vertex(p + nrm * (outer * scale), c0);
      _vertex(p + nrm * (core * scale), c);
      _vertex(p - nrm * (core * scale), c);
      _vertex(p - nrm * (outer * scale), c0);
    } else {
      _vertex(p + nrm * (half * scale), c);
      _vertex(p - nrm * (half * scale), c);
    }
  }
  auto join = [&](int ra, int rb) {  // quads between two rows of `lanes` vertices
    for (int k = 0; k < lanes - 1; ++k) {
      _index(ra + k, ra + k + 1, rb + k + 1);
      _index(ra + k, rb + k + 1, rb + k);
    }
  };
  for (int i = 0; i < segs; ++i) join(b + i * lanes, b + ((i + 1) % n) * lanes);
  if (caps) {
    // Fade the butt ends over one pixel too.
    int cb = b + n * lanes;
    for (int end = 0; end < 2; ++end) {
      int row = end == 0 ? b : b + (n - 1) * lanes;
      Vector2 shift = end == 0 ? first_dir * -f : last_dir * f;
      for (int k = 0; k < lanes; ++k) {
        // A copy of the end row's vertex, moved one pixel outwards and made transparent; the row
        // itself must stay as it is. The shift is in local units and the vertex in pixels, hence
        // the transform, applied as a direction without its offset.
        SDL_Vertex v = _verts[row + k];
        Vector2 s = _cur().screen.basis_xform(shift);
        v.position.x += s.x;
        v.position.y += s.y;
        v.color.a = 0;
        _verts.push_back(v);
      }
      if (end == 0)
        join(cb, row);
      else
        join(row, cb + lanes);
    }
  }
}

// Writes triples of indices into p. A convex outline gets the bands of _zigzag, and any other is
// clipped ear by ear with _work as the ring of points still left.
void Canvas::_triangulate(std::span<const Vector2> p, std::vector<int>& out) {
  out.clear();
  int n = int(p.size());
  if (n < 3) return;
  float s = signed_area(p) >= 0 ? 1.0f : -1.0f;
  if (is_convex(p)) {
    out.push_back(0);
    out.push_back(1);
    out.push_back(n - 1);
    int i = 1, j = n - 1;
    bool left = true;
    while (j - i > 1) {
      if (left) {
        out.insert(out.end(), {i, i + 1, j});
        ++i;
      } else {
        out.insert(out.end(), {i, j - 1, j});
        --j;
      }
      left = !left;
    }
    return;
  }
  // Ear clipping for concave outlines.
  _work.resize(n);
  for (int i = 0; i < n; ++i) _work[i] = i;
  while (_work.size() > 3) {
    int m = int(_work.size());
    bool found = false;
    for (int k = 0; k < m; ++k) {
      int ia = _work[(k + m - 1) % m], ib = _work[k], ic = _work[(k + 1) % m];
      Vector2 a = p[ia], b = p[ib], c = p[ic];
      // Only a corner that turns the way the outline winds can be an ear. Flat corners are passed
      // over too, as they would give an empty triangle.
      if ((b - a).cross(c - b) * s <= 0) continue;
      bool inside = false;
      for (int q = 0; q < m && !inside; ++q) {
        int iq = _work[q];
        if (iq == ia || iq == ib || iq == ic) continue;
        inside = point_in_triangle(p[iq], a, b, c);
      }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      _work.erase(_work.begin() + k);
      found = true;
      break;
    }
    if (!found) break;  // self-intersecting: fan the rest rather than loop forever
  }
  // When clipping has gone to the end three points are left, and this adds the last triangle.
  for (size_t k = 1; k + 1 < _work.size(); ++k)
    out.insert(out.end(), {_work[0], _work[k], _work[k + 1]});
}

void Canvas::_fill_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                           std::span<const Vector2> uvs, Texture* texture, bool aa) {
  int n = int(points.size());
  if (n < 3 || colors.empty()) return;
  // Texture coordinates count only with a texture and when there is one for every point; otherwise
  // all vertices get zero.
  bool has_uv = texture && uvs.size() >= points.size();
  if (!texture && colors.size() == 1 && _device.is_software() && is_convex(points)) {
    fill_convex(points, colors[0], aa ? 1.0f : 0.0f);  // exact rows, not SDL's triangles
    return;
  }
  _triangulate(points, _tri);
  if (_tri.empty()) return;
  auto col = [&](int i) {
    return colors[colors.size() == 1 ? 0 : std::min<size_t>(i, colors.size() - 1)];
  };
  if (!aa) {
    int b = _prepare(texture, n, int(_tri.size()));
    if (b < 0) return;
    for (int i = 0; i < n; ++i) _vertex(points[i], _sdl_color(col(i)), has_uv ? uvs[i] : Vector2{});
    for (size_t k = 0; k < _tri.size(); k += 3)
      _index(b + _tri[k], b + _tri[k + 1], b + _tri[k + 2]);
    return;
  }
  float f = 1.0f / get_pixel_scale();
  // One soft pixel centred on the outline, as in fill_convex. Inner and outer points share colour
  // and texture coordinate, so the triangulation of the original points holds for the inner
  // outline and the rim only fades.
  offset_outline(points, -f * 0.5f, _pts2);
  offset_outline(points, f * 0.5f, _pts3);
  int b = _prepare(texture, 2 * n, int(_tri.size()) + 6 * n);
  if (b < 0) return;
  for (int i = 0; i < n; ++i) _vertex(_pts2[i], _sdl_color(col(i)), has_uv ? uvs[i] : Vector2{});
  for (int i = 0; i < n; ++i) {
    SDL_Color c = _sdl_color(col(i));
    c.a = 0;
    _vertex(_pts3[i], c, has_uv ? uvs[i] : Vector2{});
  }
  for (size_t k = 0; k < _tri.size(); k += 3) _index(b + _tri[k], b + _tri[k + 1], b + _tri[k + 2]);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    _index(b + i, b + n + i, b + n + j);
    _index(b + i, b + n + j, b + j);
  }
}

void Canvas::draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                          std::span<const Vector2> uvs, Texture* texture) {
  _fill_polygon(points, colors, uvs, texture, false);
}

void Canvas::draw_colored_polygon(std::span<const Vector2> points, Color color,
                                  std::span<const Vector2> uvs, Texture* texture,
                                  bool antialiased) {
  _fill_polygon(points, std::span<const Color>(&color, 1), uvs, texture, antialiased);
}

void Canvas::draw_triangles(std::span<const Vector2> points, std::span<const Color> colors,
                            std::span<const Vector2> uvs, std::span<const int> indices,
                            Texture* texture) {
  int n = int(points.size());
  if (n == 0 || indices.size() < 3 || colors.empty()) return;
  bool has_uv = texture && uvs.size() >= points.size();
  int b = _prepare(texture, n, int(indices.size()));
  if (b < 0) return;
  for (int i = 0; i < n; ++i) {
    Color c = colors[colors.size() == 1 ? 0 : std::min<size_t>(i, colors.size() - 1)];
    _vertex(points[i], _sdl_color(c), has_uv ? uvs[i] : Vector2{});
  }
  // A last group of one or two indices is dropped.
  size_t count = indices.size() - indices.size() % 3;
  for (size_t k = 0; k < count; k += 3) {
    int a = indices[k], bb = indices[k + 1], c = indices[k + 2];
    // Drops the whole triangle, since an index outside this mesh would reach into other vertices
    // of the batch or past its end.
    if (a < 0 || bb < 0 || c < 0 || a >= n || bb >= n || c >= n) continue;  // bad mesh data
    _index(b + a, b + bb, b + c);
  }
}

// ---- textures ----------------------------------------------------------------------------

bool Canvas::_software_copy(Texture* texture, Vector2 s0, Vector2 s1, Vector2 uv0, Vector2 uv1,
                            SDL_Color c, bool transposed) {
  // SDL's software renderer fills triangles pixel by pixel through a temporary surface; an
  // axis-aligned quad is many times faster as a blit (text, sprites, nine-patches, rects).
  // s0 and s1 are opposite corners in pixels.
  if (!_device.is_software()) return false;
  // From here on false still means that the caller must draw triangles, and true that the quad is
  // dealt with, even if there was nothing to draw.
  SDL_Rect src{0, 0, 0, 0};
  int flip = SDL_FLIP_NONE;
  if (texture) {
    float w = float(texture->get_width()), h = float(texture->get_height());
    float u0 = uv0.x * w, u1 = uv1.x * w, v0 = uv0.y * h, v1 = uv1.y * h;
    auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
    // A blit takes whole texels. A region that starts at texel 10.5 goes to triangles instead.
    if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1)) return false;
    src = SDL_Rect{int(std::lround(std::min(u0, u1))), int(std::lround(std::min(v0, v1))),
                   int(std::lround(std::abs(u1 - u0))), int(std::lround(std::abs(v1 - v0)))};
    if (!transposed) {
      // Flipped only if screen and texture run in opposite directions; when both are reversed the
      // two cancel out.
      if ((s1.x < s0.x) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
      if ((s1.y < s0.y) != (v1 < v0)) flip |= SDL_FLIP_VERTICAL;
    } else {
      // Drawn turned a quarter clockwise: u then runs down the screen and v to the left.
      if ((s1.y < s0.y) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
      // Here v running to the left is the unflipped case, so the comparison is the other way
      // round.
      if ((s1.x < s0.x) == (v1 < v0)) flip |= SDL_FLIP_VERTICAL;
    }
  }
  // Pixels whose centres fall inside, as the triangle rasteriser decides.
  int x0 = int(std::lround(std::min(s0.x, s1.x))), x1 = int(std::lround(std::max(s0.x, s1.x)));
  int y0 = int(std::lround(std::min(s0.y, s1.y))), y1 = int(std::lround(std::max(s0.y, s1.y)));
  // A quad that holds no pixel centre vanishes: one from 3.6 to 4.4 rounds to 4 at both ends.
  if (x1 <= x0 || y1 <= y0 || (texture && (src.w <= 0 || src.h <= 0)) || c.a == 0) return true;
  if (_prepare(texture, 0, 0) < 0) return true;
  // Earlier triangles must be painted before this copy. _prepare has set the clip and made this
  // texture the batch texture, which is read back below.
  flush();
  SDL_Renderer* r = _device.sdl_renderer();
  SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
  if (_tracking) {
    const State& s = _cur();
    _fold_box(float(x0), float(y0), float(x1), float(y1),
              s.bounds_clipped ? &s.bounds_clip : nullptr);
    // Set when the copy has to stretch, that is when the sizes differ; for a transposed copy width
    // is compared with height.
    if (texture &&
        (transposed ? src.w != dst.h || src.h != dst.w : src.w != dst.w || src.h != dst.h))
      _clip_sensitive = true;
  }
  if (_measuring) return true;
  SDL_BlendMode bm = sdl_blend(_cur().blend);
  bool fill = _device.rasterizes();
  if (texture && fill) {
    SDL_Texture* st = _batch_texture;
    SDL_SetTextureColorMod(st, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(st, c.a);
    SDL_SetTextureBlendMode(st, bm);
    if (transposed) {
      // The unturned rect, turned about its top-left corner onto `dst`.
      const SDL_Rect unturned{dst.x + dst.w, dst.y, dst.h, dst.w};
      // The turn is clockwise: a dst at (10, 20) of 30 x 40 starts as a 40 x 30 rect at (40, 20),
      // whose width then runs down to y = 60 and whose height runs left to x = 10.
      const SDL_Point corner{0, 0};
      SDL_RenderCopyEx(r, st, &src, &unturned, 90, &corner, SDL_RendererFlip(flip));
    } else if (flip == SDL_FLIP_NONE) {
      const SDL_Rect& opaque = texture->get_opaque_rect();
      const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
      const bool blended = bm == SDL_BLENDMODE_BLEND && src.w == dst.w && src.h == dst.h;
      const bool plain = blended && white && opaque.w > 0;
      // Into the frame itself, the rows are written here: an opaque inside copied without
      // blending, a tinted copy (text) without SDL's slowest copy.
      SDL_Surface* frame = _device.frame_surface();
      bool copied = false;
      // Rows are written directly only for an unscaled, normally blended copy into a frame of this
      // pixel format. With a render target set the pixels belong in that texture, not in the
      // frame.
      if (blended && (!white || (plain && opaque_part_pays(opaque, src))) && frame &&
          _device.texture_format() == SDL_PIXELFORMAT_ARGB8888 && !SDL_GetRenderTarget(r)) {
        const State& s = _cur();
        // These writes go past SDL and its clip, so the clip is passed along; without one it is
        // the whole frame.
        const SDL_Rect clip = s.clipped ? s.clip : SDL_Rect{0, 0, frame->w, frame->h};
        // SDL holds back its own draw commands; they must reach the surface before pixels are
        // written over them.
        SDL_RenderFlush(r);
        copied = white ? blend_copy_to_surface(frame, texture->get_frame_pixels(),
                                               texture->get_row_spans(), src, dst, clip)
                       : tinted_copy_to_surface(frame, texture->get_image(), src, dst, clip, c);
      }
      // The second choice for an untinted copy is to let SDL copy the opaque middle unblended;
      // failing that, one plain copy does it all.
      SDL_Texture* inside = plain && !copied ? texture->get_sdl_opaque_texture(_device) : nullptr;
      if (!copied && !(inside && copy_opaque_inside(r, st, inside, opaque, src, dst)))
        SDL_RenderCopy(r, st, &src, &dst);
    } else {
      SDL_RenderCopyEx(r, st, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    }
    // Tint and alpha stay with the texture, so they are put back to neutral; later batches carry
    // their colour in the vertices and would be tinted twice.
    SDL_SetTextureColorMod(st, 255, 255, 255);
    SDL_SetTextureAlphaMod(st, 255);
  } else if (fill) {
    SDL_SetRenderDrawBlendMode(r,
                               c.a == 255 && bm == SDL_BLENDMODE_BLEND ? SDL_BLENDMODE_NONE : bm);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &dst);
  }
  RenderStats& st = _device.mutable_stats();
  st.batches++;
  st.triangles += 2;
  return true;
}

// Compares exactly: even a slight turn makes it false, and the rect is then drawn as triangles.
bool Canvas::_axis_aligned_quad(const Vector2 pos[4]) const {
  const Transform2D& t = _cur().screen;
  return t.x.y == 0 && t.y.x == 0 && pos[0].y == pos[1].y && pos[0].x == pos[3].x &&
         pos[1].x == pos[2].x && pos[2].y == pos[3].y;
}

// Corner i of pos belongs to corner i of uv, and the corners go round the quad in order. Positions
// are local, and the software path transforms them itself to see where they land.
void Canvas::_textured_quad(Texture* texture, const Vector2 pos[4], const Vector2 uv[4],
                            SDL_Color c) {
  if (_device.is_software()) {
    // Quads that land square on the pixel grid (a turn by a multiple of 90 degrees, a flip, a
    // transposed texture) are blits: SDL's own guess at such triangle pairs gets quarter turns
    // mirrored and half turns a pixel off.
    Vector2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = _cur().screen.xform(pos[i]);
    auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    // `rows` means that the first edge lies level on screen, `cols` that it stands upright, as
    // after a quarter turn.
    const bool rows = same(s[0].y, s[1].y) && same(s[1].x, s[2].x) && same(s[2].y, s[3].y) &&
                      same(s[3].x, s[0].x);
    const bool cols = same(s[0].x, s[1].x) && same(s[1].y, s[2].y) && same(s[2].x, s[3].x) &&
                      same(s[3].y, s[0].y);
    const bool u_first =
        uv[0].y == uv[1].y && uv[1].x == uv[2].x && uv[2].y == uv[3].y && uv[3].x == uv[0].x;
    const bool v_first =
        uv[0].x == uv[1].x && uv[1].y == uv[2].y && uv[2].x == uv[3].x && uv[3].y == uv[0].y;
    // The texture is transposed when the first edge runs along different axes on screen and in the
    // texture. A sprite turned by 90 degrees has an upright first edge that still follows u, so it
    // is.
    const bool transposed = rows ? !u_first : !v_first;
    if ((rows || cols) && (u_first || v_first) &&
        _software_copy(texture, s[0], s[2], uv[0], uv[2], c, transposed))
      return;
    if ((rows || cols) && transposed) {
      // Not texel-exact, so no blit: four triangles about the centre, no pair of which SDL
      // takes for a rectangle.
      int b = _prepare(texture, 5, 12);
      if (b < 0) return;
      for (int i = 0; i < 4; ++i) _vertex(pos[i], c, uv[i]);
      _vertex((pos[0] + pos[2]) * 0.5f, c, (uv[0] + uv[2]) * 0.5f);
      for (int i = 0; i < 4; ++i) _index(b + i, b + (i + 1) % 4, b + 4);
      return;
    }
  }
  int b = _prepare(texture, 4, 6);
  if (b < 0) return;
  for (int i = 0; i < 4; ++i) _vertex(pos[i], c, uv[i]);
  _index(b, b + 1, b + 3);
  _index(b + 1, b + 2, b + 3);
}

// p0 and p1 are already in pixels, so the vertices are pushed as they are and not through _vertex,
// which takes local positions.
void Canvas::_screen_quad(Texture* texture, Vector2 p0, Vector2 p1, const Rect2& uv, SDL_Color c) {
  if (_software_copy(texture, p0, p1, uv.position, uv.end(), c)) return;
  int b = _prepare(texture, 4, 6);
  if (b < 0) return;
  Vector2 u0 = uv.position, u1 = uv.end();
  _verts.push_back(SDL_Vertex{{p0.x, p0.y}, c, {u0.x, u0.y}});
  _verts.push_back(SDL_Vertex{{p1.x, p0.y}, c, {u1.x, u0.y}});
  _verts.push_back(SDL_Vertex{{p1.x, p1.y}, c, {u1.x, u1.y}});
  _verts.push_back(SDL_Vertex{{p0.x, p1.y}, c, {u0.x, u1.y}});
  _index(b, b + 1, b + 3);
  _index(b + 1, b + 2, b + 3);
}

void Canvas::draw_texture(Texture* texture, Vector2 position, Color modulate) {
  if (!texture) return;
  draw_texture_rect_region(texture, Rect2(position, texture->get_size()),
                           Rect2({}, texture->get_size()), modulate, 0);
}

void Canvas::draw_texture_rect(Texture* texture, const Rect2& rect, bool tile, Color modulate,
                               unsigned flags) {
  if (!texture || texture->get_width() <= 0) return;
  Vector2 ts = texture->get_size();
  if (!tile) {
    draw_texture_rect_region(texture, rect, Rect2({}, ts), modulate, flags);
    return;
  }
  // Tiles of the texture's size from the top-left; the last row and column are cut.
  Rect2 r = normalized(rect);
  // A transposed tile is as wide as the texture is high. The source rect below stays in the
  // texture's own axes, so its sides are swapped back.
  if (flags & kTextureTranspose) std::swap(ts.x, ts.y);
  for (float y = 0; y < r.size.y; y += ts.y) {
    // A rect 100 high with tiles of 64 gets one full row and one of 36, which shows the first 36
    // texels rather than a squeezed tile.
    float h = std::min(ts.y, r.size.y - y);
    for (float x = 0; x < r.size.x; x += ts.x) {
      float w = std::min(ts.x, r.size.x - x);
      Rect2 src = (flags & kTextureTranspose) ? Rect2(0, 0, h, w) : Rect2(0, 0, w, h);
      draw_texture_rect_region(texture, Rect2(r.position + Vector2{x, y}, {w, h}), src, modulate,
                               flags);
    }
  }
}

void Canvas::draw_texture_rect_region(Texture* texture, const Rect2& rect, const Rect2& src_rect,
                                      Color modulate, unsigned flags) {
  if (!texture || texture->get_width() <= 0 || texture->get_height() <= 0) return;
  float tw = float(texture->get_width()), th = float(texture->get_height());
  Rect2 src = src_rect;
  // The flags, a negative source size and a negative target size each toggle the flip, so two of
  // them on one axis cancel.
  bool fh = (flags & kTextureFlipH) != 0, fv = (flags & kTextureFlipV) != 0;
  if (src.size.x < 0) fh = !fh;
  if (src.size.y < 0) fv = !fv;
  src = normalized(src);
  Rect2 uv(src.position.x / tw, src.position.y / th, src.size.x / tw, src.size.y / th);
  if (rect.size.x < 0) fh = !fh;
  if (rect.size.y < 0) fv = !fv;
  // A flip is passed on as a uv rect that starts at the far edge and has a negative size, so its
  // end is the near edge.
  _uv_quad(texture, normalized(rect),
           Rect2(fh ? uv.end().x : uv.position.x, fv ? uv.end().y : uv.position.y,
                 fh ? -uv.size.x : uv.size.x, fv ? -uv.size.y : uv.size.y),
           _sdl_color(modulate), (flags & kTextureTranspose) != 0);
}

void Canvas::_uv_quad(Texture* texture, const Rect2& rect, const Rect2& uv_rect, SDL_Color c,
                      bool transpose) {
  Vector2 p0 = rect.position, p1 = rect.end();
  Vector2 u0 = uv_rect.position, u1 = uv_rect.end();
  Vector2 pos[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
  Vector2 uv[4] = {u0, {u1.x, u0.y}, u1, {u0.x, u1.y}};
  // Swapping the two corners off the main diagonal mirrors the texture across it, so u runs down
  // and v to the right.
  if (transpose) std::swap(uv[1], uv[3]);
  _textured_quad(texture, pos, uv, c);
}

void Canvas::draw_texture_rect_uv(Texture* texture, const Rect2& rect, const Rect2& uv_rect,
                                  Color modulate) {
  if (!texture) return;
  _uv_quad(texture, rect, uv_rect, _sdl_color(modulate), false);
}

// Cuts one axis into spans that pair a stretch of the target (d) with a stretch of the source (s):
// near margin, centre, far margin. A target without length gives no spans.
void Canvas::_nine_axis(float d0, float d1, float s0, float s1, float m0, float m1,
                        NinePatchAxisMode mode, std::vector<Span>& out) {
  out.clear();
  float len = d1 - d0;
  if (len <= 0) return;
  // Margins shrink together when the rect is smaller than both.
  if (m0 + m1 > len && m0 + m1 > 0) {
    // Margins of 20 and 40 in a length of 30 give k = 0.5: 10 and 20 on the target, still showing
    // all 20 and 40 of the source, with no centre.
    float k = len / (m0 + m1);
    float dm0 = m0 * k, dm1 = m1 * k;
    if (dm0 > 0) out.push_back({d0, d0 + dm0, s0, s0 + m0});
    if (dm1 > 0) out.push_back({d1 - dm1, d1, s1 - m1, s1});
    return;
  }
  if (m0 > 0) out.push_back({d0, d0 + m0, s0, s0 + m0});
  float c0 = d0 + m0, c1 = d1 - m1, sc0 = s0 + m0, sc1 = s1 - m1;
  float piece = sc1 - sc0;
  if (c1 > c0) {
    // With margins that use up the whole source there is no piece to repeat, and stepping by it
    // would never end.
    if (mode == NinePatchAxisMode::kStretch || piece <= 0) {
      out.push_back({c0, c1, sc0, sc1});
    } else if (mode == NinePatchAxisMode::kTile) {
      // Tiles keep their size and the last is cut to fit. The small allowance keeps rounding from
      // adding a sliver at the end.
      for (float x = c0; x < c1 - 1e-3f; x += piece) {
        float w = std::min(piece, c1 - x);
        out.push_back({x, x + w, sc0, sc0 + w});
      }
    } else {
      // Whole copies only, stretched or squeezed to fit: a centre of 100 with a piece of 30 gives
      // 3 copies of 33.3.
      int count = std::max(1, int(std::lround((c1 - c0) / piece)));
      float w = (c1 - c0) / count;
      for (int i = 0; i < count; ++i) out.push_back({c0 + w * i, c0 + w * (i + 1), sc0, sc1});
    }
  }
  if (m1 > 0) out.push_back({d1 - m1, d1, s1 - m1, s1});
}

void Canvas::draw_nine_patch(Texture* texture, const Rect2& rect_in, const Rect2& source,
                             const Margins& margins, bool draw_center, Color modulate,
                             NinePatchAxisMode h_mode, NinePatchAxisMode v_mode) {
  if (!texture || texture->get_width() <= 0 || texture->get_height() <= 0) return;
  Rect2 rect = normalized(rect_in);
  // A source without a positive size stands for the whole texture.
  Rect2 src = source.size.x > 0 && source.size.y > 0 ? source : Rect2({}, texture->get_size());
  _nine_axis(rect.position.x, rect.end().x, src.position.x, src.end().x, margins.left,
             margins.right, h_mode, _spans_x);
  _nine_axis(rect.position.y, rect.end().y, src.position.y, src.end().y, margins.top,
             margins.bottom, v_mode, _spans_y);
  float tw = float(texture->get_width()), th = float(texture->get_height());
  SDL_Color c = _sdl_color(modulate);
  auto is_center = [](const Span& s, float d0, float d1, float m0, float m1) {
    // Goes by position, not by index, because a tiled centre has many spans. The last test covers
    // shrunken margins, where no centre exists.
    return s.d0 >= d0 + m0 - 1e-3f && s.d1 <= d1 - m1 + 1e-3f && m0 + m1 < d1 - d0;
  };
  for (const Span& sy : _spans_y) {
    bool cy = is_center(sy, rect.position.y, rect.end().y, margins.top, margins.bottom);
    for (const Span& sx : _spans_x) {
      bool cx = is_center(sx, rect.position.x, rect.end().x, margins.left, margins.right);
      if (!draw_center && cx && cy) continue;
      Vector2 pos[4] = {{sx.d0, sy.d0}, {sx.d1, sy.d0}, {sx.d1, sy.d1}, {sx.d0, sy.d1}};
      Vector2 uv[4] = {{sx.s0 / tw, sy.s0 / th},
                       {sx.s1 / tw, sy.s0 / th},
                       {sx.s1 / tw, sy.s1 / th},
                       {sx.s0 / tw, sy.s1 / th}};
      _textured_quad(texture, pos, uv, c);
    }
  }
}

// Reads the box around the transformed rect, cut to the output. `pixels` receives the area really
// read, which can be smaller than asked for. While measuring there is no picture, so both results
// are empty.
Image Canvas::read_pixels(const Rect2& rect_in, Rect2* pixels) {
  if (_measuring) {
    if (pixels) *pixels = {};
    return {};
  }
  // Shapes still in the queue belong in the picture.
  flush();
  const Transform2D& t = _cur().screen;
  const Rect2 r = normalized(rect_in);
  const Vector2 c[4] = {t.xform(r.position), t.xform({r.end().x, r.position.y}), t.xform(r.end()),
                        t.xform({r.position.x, r.end().y})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_device.sdl_renderer(), &w, &h);
  // With a render target set, its size is the limit and not that of the window.
  if (SDL_Texture* target = SDL_GetRenderTarget(_device.sdl_renderer()))
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
  const int ix0 = std::clamp(int(std::lround(x0)), 0, w),
            ix1 = std::clamp(int(std::lround(x1)), 0, w);
  const int iy0 = std::clamp(int(std::lround(y0)), 0, h),
            iy1 = std::clamp(int(std::lround(y1)), 0, h);
  if (pixels) *pixels = Rect2(float(ix0), float(iy0), float(ix1 - ix0), float(iy1 - iy0));
  Image img(ix1 - ix0, iy1 - iy0);
  if (img.is_empty()) return img;
  const SDL_Rect area{ix0, iy0, ix1 - ix0, iy1 - iy0};
  if (SDL_RenderReadPixels(_device.sdl_renderer(), &area, SDL_PIXELFORMAT_RGBA32, img.data().data(),
                           img.pitch()) != 0) {
    log_error("Failed to read the frame: %s", SDL_GetError());
    return {};
  }
  return img;
}

void Canvas::draw_style_box(const StyleBox& style, const Rect2& rect) {
  style.draw(*this, rect);
}

// ---- text --------------------------------------------------------------------------------

void Canvas::draw_glyph_run(std::span<const GlyphQuad> quads, Vector2 origin, Color color,
                            bool snap) {
  const Transform2D& t = _cur().screen;
  // Only upright, unmirrored text is snapped; other text goes through the general quad, which
  // keeps the turn.
  bool axis_aligned = snap && t.x.y == 0 && t.y.x == 0 && t.x.x > 0 && t.y.y > 0;
  SDL_Color c = _sdl_color(color);
  // Coloured glyphs keep their own colours and take only the alpha of the text colour, along with
  // the state's modulate.
  SDL_Color white = _sdl_color(Color(1, 1, 1, color.a));
  for (const GlyphQuad& q : quads) {
    if (!q.texture) continue;
    SDL_Color qc = q.colored ? white : c;
    if (axis_aligned) {
      Vector2 p0 = t.xform(origin + q.rect.position);
      Vector2 size{q.rect.size.x * t.x.x, q.rect.size.y * t.y.y};
      // Whole-pixel corners keep glyph texels on the pixel grid.
      p0 = p0.round();
      // Glyphs rendered for this scale are whole pixels; keep them exact.
      Vector2 rs = size.round();
      // A scaled width of 11.98 becomes 12, while 11.5 is kept, as that glyph is being scaled
      // anyway.
      bool whole = std::abs(size.x - rs.x) < 0.05f && std::abs(size.y - rs.y) < 0.05f;
      Vector2 p1 = p0 + (whole ? rs : size);
      _screen_quad(q.texture, p0, p1, q.uv, qc);
    } else {
      Vector2 p0 = origin + q.rect.position, p1 = p0 + q.rect.size;
      Vector2 pos[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
      Vector2 u0 = q.uv.position, u1 = q.uv.end();
      Vector2 uv[4] = {u0, {u1.x, u0.y}, u1, {u0.x, u1.y}};
      _textured_quad(q.texture, pos, uv, qc);
    }
  }
}

void Canvas::draw_string(const std::shared_ptr<Font>& font, Vector2 baseline_left,
                         std::string_view text, int font_size, Color color,
                         HorizontalAlignment align, float width, int outline_size,
                         Color outline_color) {
  if (!font || text.empty()) return;
  // One layout is made on first use and kept. It remembers the settings of the last string, so
  // each one is set again here.
  if (!_string_layout) _string_layout = std::make_unique<TextLayout>();
  TextLayout& l = *_string_layout;
  l.set_font(font, font_size);
  l.set_outline_size(outline_size);
  l.set_autowrap(false);
  l.set_horizontal_alignment(align);
  // A width of zero or less gives a box without width.
  l.set_box_size({width > 0 ? width : 0.0f, 0.0f});
  l.set_text(text);
  float ascent = font->get_ascent(font_size);
  // The layout is placed by its top, so a baseline at 100 with an ascent of 12 is drawn from 88.
  l.draw(*this, {baseline_left.x, baseline_left.y - ascent}, color, outline_color);
}

void Canvas::draw_text(const TextLayout& layout, Vector2 position, Color color, Color outline_color,
                       int visible_glyphs) {
  layout.draw(*this, position, color, outline_color, visible_glyphs);
}

}  // namespace engine
