#pragma once
// Immediate-mode 2D drawing over SDL_RenderGeometry. Canvas items draw in their own
// coordinates: they push the state, multiply in their transform and modulate, intersect the
// clip, draw, and pop. Geometry is batched per texture and blend mode in buffers that keep
// their capacity across frames, so steady-state drawing does not allocate.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_types.h"
#include "engine/render/image.h"

namespace engine {

class RenderDevice;
class Texture;
class StyleBox;
class Font;
class TextLayout;

// One glyph bitmap of a text run, placed relative to the run's origin (local units).
struct GlyphQuad {
  Texture* texture = nullptr;
  Rect2 rect;            // where it lands, relative to the run origin
  Rect2 uv;              // normalised texture coordinates
  bool colored = false;  // colour emoji: drawn with white (only alpha and modulate apply)
};

class Canvas {
 public:
  explicit Canvas(RenderDevice& device);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  RenderDevice& device() { return _device; }

  // Starts a frame: empties the state stack; `base` maps canvas units to pixels (the viewport's
  // stretch). RenderDevice::begin_frame calls it with the identity.
  void begin(const Transform2D& base = {});
  // Sends the batched geometry to SDL (done automatically on texture, blend or clip changes).
  void flush();

  // ---- state stack ---------------------------------------------------------------------
  void push();
  // Ignored (and logged) when nothing is pushed.
  void pop();
  int get_stack_depth() const { return int(_stack.size()) - 1; }
  // Pushes on construction and pops on destruction.
  class Scope {
   public:
    explicit Scope(Canvas& c) : _c(c) { _c.push(); }
    ~Scope() { _c.pop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Canvas& _c;
  };

  void set_base_transform(const Transform2D& base);
  const Transform2D& get_base_transform() const { return _base; }
  // Transform from the current local coordinates to canvas units (excluding the base).
  void set_transform(const Transform2D& t);
  void transform_by(const Transform2D& t);
  const Transform2D& get_transform() const { return _cur().xform; }
  // Local coordinates to output pixels (base included).
  const Transform2D& get_screen_transform() const { return _cur().screen; }
  // Output pixels per local unit (square root of the scale's area factor).
  float get_pixel_scale() const { return _cur().pixel_scale; }

  void set_modulate(Color c);
  void modulate_by(Color c);
  Color get_modulate() const { return _cur().modulate; }

  // Intersects the clip with `rect` in local coordinates (its bounding box in pixels when the
  // transform rotates). Popping restores the previous clip.
  void clip_rect(const Rect2& rect);
  // Removes clipping until the next pop (back to the root clip, when one is set).
  void clear_clip();
  bool has_clip() const { return _cur().clipped; }
  // The clip in output pixels (meaningful when has_clip()).
  Rect2 get_clip_rect_pixels() const;

  void set_blend_mode(BlendMode mode);
  BlendMode get_blend_mode() const { return _cur().blend; }

  // ---- shapes --------------------------------------------------------------------------
  // width <= 0 means a thin line of one output pixel. Outlines are centred on the shape's edge.
  // Anti-aliasing (a one-pixel alpha ramp at the edges) is off unless asked for.
  void draw_rect(const Rect2& rect, Color color, bool filled = true, float width = -1,
                 bool antialiased = false);
  void draw_circle(Vector2 center, float radius, Color color, bool filled = true, float width = -1,
                   bool antialiased = false);
  // An arc of the circle from start to end angle (radians, clockwise on screen as y grows
  // down); point_count 0 picks one from the radius.
  void draw_arc(Vector2 center, float radius, float start_angle, float end_angle, int point_count,
                Color color, float width = -1, bool antialiased = false);
  // A filled circle sector.
  void draw_pie(Vector2 center, float radius, float start_angle, float end_angle, Color color,
                bool antialiased = false);
  void draw_line(Vector2 from, Vector2 to, Color color, float width = -1, bool antialiased = false);
  void draw_polyline(std::span<const Vector2> points, Color color, float width = -1,
                     bool antialiased = false, bool closed = false);
  // One colour per point (or a single colour).
  void draw_polyline_colors(std::span<const Vector2> points, std::span<const Color> colors,
                            float width = -1, bool antialiased = false, bool closed = false);
  // A simple polygon (convex or not) with one colour per point (or a single colour) and
  // optional normalised UVs into `texture`.
  void draw_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                    std::span<const Vector2> uvs = {}, Texture* texture = nullptr);
  void draw_colored_polygon(std::span<const Vector2> points, Color color,
                            std::span<const Vector2> uvs = {}, Texture* texture = nullptr,
                            bool antialiased = false);
  // Raw triangles: `indices` in threes; colours per point (or one); UVs optional.
  void draw_triangles(std::span<const Vector2> points, std::span<const Color> colors,
                      std::span<const Vector2> uvs, std::span<const int> indices,
                      Texture* texture = nullptr);

  // ---- textures ------------------------------------------------------------------------
  // A null or empty texture draws nothing. A negative rect size flips on that axis.
  void draw_texture(Texture* texture, Vector2 position, Color modulate = colors::kWhite);
  void draw_texture_rect(Texture* texture, const Rect2& rect, bool tile = false,
                         Color modulate = colors::kWhite, unsigned flags = 0);
  // `src_rect` in texture pixels.
  void draw_texture_rect_region(Texture* texture, const Rect2& rect, const Rect2& src_rect,
                                Color modulate = colors::kWhite, unsigned flags = 0);
  // `uv_rect` in normalised texture coordinates.
  void draw_texture_rect_uv(Texture* texture, const Rect2& rect, const Rect2& uv_rect,
                            Color modulate = colors::kWhite);
  // `source` in texture pixels (an empty one means the whole texture); margins in texture
  // pixels are kept unscaled at the rect's edges.
  void draw_nine_patch(Texture* texture, const Rect2& rect, const Rect2& source,
                       const Margins& margins, bool draw_center = true,
                       Color modulate = colors::kWhite,
                       NinePatchAxisMode h_mode = NinePatchAxisMode::kStretch,
                       NinePatchAxisMode v_mode = NinePatchAxisMode::kStretch);
  void draw_style_box(const StyleBox& style, const Rect2& rect);

  // ---- text ----------------------------------------------------------------------------
  // One line at `baseline_left` (left end of the baseline); aligned within `width` when > 0.
  void draw_string(const std::shared_ptr<Font>& font, Vector2 baseline_left, std::string_view text,
                   int font_size, Color color,
                   HorizontalAlignment align = HorizontalAlignment::kLeft, float width = -1,
                   int outline_size = 0, Color outline_color = colors::kBlack);
  // A laid-out text with its box's top-left at `position` (see TextLayout).
  void draw_text(const TextLayout& layout, Vector2 position, Color color,
                 Color outline_color = colors::kBlack, int visible_glyphs = -1);
  // Glyph bitmaps at `origin`; `snap` puts them on whole output pixels when the transform
  // neither rotates nor skews.
  void draw_glyph_run(std::span<const GlyphQuad> quads, Vector2 origin, Color color, bool snap);

  // ---- bounds -------------------------------------------------------------------------
  // While tracking, every primitive drawn adds the pixels it may touch to a box, clipped by the
  // clips set since begin_bounds (not by those set before it: the drawer applies a parent's
  // clip itself). Measuring also tracks, but hands nothing to SDL: what an item would cover,
  // learnt without drawing it.
  void begin_bounds();
  // The box since begin_bounds, in output pixels (empty when nothing was drawn); ends tracking.
  Rect2 end_bounds();
  // Whether what was tracked would come out otherwise if clipped: a scaled copy on the software
  // renderer samples from where its clipped part starts.
  bool bounds_clip_sensitive() const { return _clip_sensitive; }
  void set_measuring(bool on);
  bool is_measuring() const { return _measuring; }
  // What was just drawn stands in for a drawing a later frame makes otherwise (a box drawn as
  // triangles until its look holds, then from its picture): the item is to be drawn again then.
  void mark_drawn_for_now() { _for_now = true; }
  // Whether something was marked so since the last call.
  bool take_drawn_for_now() { return std::exchange(_for_now, false); }
  // A clip that begin() keeps and clear_clip() returns to (the area a partial frame redraws);
  // nullptr for none.
  void set_root_clip(const SDL_Rect* clip);

  // What has been drawn so far under `rect` (local coordinates; its bounding box in pixels,
  // clipped to the output), as RGBA8; `pixels` gets where it lies in output pixels. Slow on
  // accelerated renderers (it waits for the frame): for effects that read once, not per frame.
  Image read_pixels(const Rect2& rect, Rect2* pixels = nullptr);

  // ---- helpers for drawing code --------------------------------------------------------
  // Segments a full circle of this radius needs at the current scale.
  int circle_segments(float radius) const;
  // Appends the outline of a rounded rectangle (clockwise on screen, starting at the top
  // edge) to `out`; radii per Corner, clamped so neighbours fit. `max_detail` caps the
  // segments of a corner.
  void build_rounded_rect(const Rect2& rect, const float radii[4], int max_detail,
                          std::vector<Vector2>& out) const;
  // Fills a convex polygon, with a feathered edge of `feather` output pixels when > 0.
  void fill_convex(std::span<const Vector2> points, Color color, float feather = 0);
  // A band between two outlines with the same point count (inner[i] matches outer[i]), colours
  // per side, closed. Used for borders and shadow falloff.
  void fill_ring(std::span<const Vector2> inner, std::span<const Vector2> outer, Color inner_color,
                 Color outer_color);
  // Moves every point of a closed outline outwards (negative: inwards) along its mitred normals.
  static void offset_outline(std::span<const Vector2> points, float distance,
                             std::vector<Vector2>& out);

 private:
  struct State {
    Transform2D xform;   // local -> canvas units
    Transform2D screen;  // local -> pixels
    float pixel_scale = 1;
    Color modulate = colors::kWhite;
    SDL_Rect clip{0, 0, 0, 0};
    bool clipped = false;
    // The clips set since begin_bounds alone.
    SDL_Rect bounds_clip{0, 0, 0, 0};
    bool bounds_clipped = false;
    BlendMode blend = BlendMode::kMix;
  };

  State& _cur() { return _stack.back(); }
  const State& _cur() const { return _stack.back(); }
  void _update_screen(State& s);
  // Makes room for a draw with this texture; flushes when the batch's texture, blend or clip
  // would change. Returns the index the next vertex gets.
  int _prepare(Texture* texture, int vertex_count, int index_count);
  SDL_Color _sdl_color(Color c) const;
  void _vertex(Vector2 local, SDL_Color c, Vector2 uv = {}) {
    const Transform2D& t = _cur().screen;
    Vector2 p = t.xform(local);
    _verts.push_back(SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}});
  }
  void _index(int a, int b, int c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
  }
  bool _fills() const;
  // Adds the vertices queued since the last primitive to the bounds.
  void _fold_pending();
  void _fold_box(float x0, float y0, float x1, float y1, const SDL_Rect* clip);
  void _thin_lines(std::span<const Vector2> points, Color color, bool closed);
  void _stroke(std::span<const Vector2> points, std::span<const Color> colors, float width,
               bool antialiased, bool closed);
  void _fill_polygon(std::span<const Vector2> points, std::span<const Color> colors,
                     std::span<const Vector2> uvs, Texture* texture, bool antialiased);
  void _triangulate(std::span<const Vector2> points, std::vector<int>& out);
  void _zigzag(int base, int n);
  // Fills a convex outline with one colour on the software renderer; false elsewhere.
  bool _software_fill_convex(std::span<const Vector2> points, SDL_Color c);
  void _screen_quad(Texture* texture, Vector2 p0, Vector2 p1, const Rect2& uv, SDL_Color c);
  void _apply_clip();
  void _apply_blend(SDL_Texture* tex);
  // Draws the batch (untextured, mixed) with its large runs of opaque triangles unblended;
  // false, drawing nothing, when it has none.
  bool _draw_opaque_runs(SDL_Renderer* r);
  void _uv_quad(Texture* texture, const Rect2& rect, const Rect2& uv_rect, SDL_Color c,
                bool transpose);
  bool _axis_aligned_quad(const Vector2 pos[4]) const;
  // `transposed`: u runs along the screen's y axis and v along its x axis.
  bool _software_copy(Texture* texture, Vector2 s0, Vector2 s1, Vector2 uv0, Vector2 uv1,
                      SDL_Color c, bool transposed = false);
  void _textured_quad(Texture* texture, const Vector2 pos[4], const Vector2 uv[4], SDL_Color c);
  struct Span {
    float d0, d1, s0, s1;  // destination and source (pixels) of one piece
  };
  static void _nine_axis(float dst0, float dst1, float src0, float src1, float m0, float m1,
                         NinePatchAxisMode mode, std::vector<Span>& out);

  RenderDevice& _device;
  Transform2D _base;
  std::vector<State> _stack;

  // The batch being built.
  std::vector<SDL_Vertex> _verts;
  std::vector<int> _indices;
  SDL_Texture* _batch_texture = nullptr;
  BlendMode _batch_blend = BlendMode::kMix;
  // What SDL currently has.
  SDL_Rect _applied_clip{0, 0, 0, 0};
  bool _applied_clipped = false;
  bool _clip_known = false;

  // Bounds tracking: the box so far, and where the vertices not yet added to it start.
  bool _tracking = false;
  bool _measuring = false;
  bool _for_now = false;
  bool _clip_sensitive = false;
  float _bx0 = 0, _by0 = 0, _bx1 = 0, _by1 = 0;
  size_t _bounds_from = 0;
  SDL_Rect _pending_clip{0, 0, 0, 0};
  bool _pending_clipped = false;
  SDL_Rect _root_clip{0, 0, 0, 0};
  bool _root_clipped = false;

  // Scratch buffers kept between draws.
  std::vector<Vector2> _pts, _pts2, _pts3;
  std::vector<Color> _cols;
  std::vector<int> _tri, _work;
  std::vector<std::pair<int, bool>> _runs;  // where a run of the batch's indices ends, opaque
  std::vector<Span> _spans_x, _spans_y;
  std::unique_ptr<TextLayout> _string_layout;
};

}  // namespace engine
