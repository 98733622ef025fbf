#pragma once
// Panel and button backgrounds: a flat rounded box, an empty one, a nine-patch texture and a
// line. Controls ask a style box for its margins (minimum size, content offset) and draw it.
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/draw_types.h"

namespace engine {

class Canvas;
class Image;
class Texture;

class StyleBox : public RefCounted {
 public:
  ~StyleBox() override = default;

  virtual void draw(Canvas& canvas, const Rect2& rect) const = 0;
  // An independent copy (themes share boxes; a control that recolours one copies it first).
  virtual Ref<StyleBox> duplicate() const = 0;
  // A rect inside the box drawn at `rect` that it fills with opaque colour on every renderer;
  // false for none.
  virtual bool get_opaque_rect(const Rect2& rect, Rect2& opaque) const { return false; }

  // Negative means unset: the style's own margin (border or texture margin) applies.
  void set_content_margin(Side side, float value) { _content_margin.set(side, value); }
  void set_content_margin_all(float value) { _content_margin = Margins(value); }
  float get_content_margin(Side side) const { return _content_margin.get(side); }
  // What a control reserves on a side: the content margin when set, else the style's own.
  float get_margin(Side side) const;
  Vector2 get_minimum_size() const;
  // Top-left of the content within the box.
  Vector2 get_offset() const { return {get_margin(kSideLeft), get_margin(kSideTop)}; }
  Rect2 get_content_rect(const Rect2& rect) const;

 protected:
  virtual float _get_style_margin(Side side) const { return 0; }
  void _copy_base_to(StyleBox& other) const { other._content_margin = _content_margin; }

 private:
  Margins _content_margin{-1, -1, -1, -1};
};

class StyleBoxEmpty : public StyleBox {
 public:
  void draw(Canvas&, const Rect2&) const override {}
  Ref<StyleBox> duplicate() const override;
};

class StyleBoxFlat : public StyleBox {
 public:
  void draw(Canvas& canvas, const Rect2& rect) const override;
  // The picture the software renderer draws a small box with at the canvas's transform, for
  // composing it with what lies on it; `origin` gets its top-left in pixels. Null when the box
  // is drawn otherwise (tiled, rotated, stretched, or growing with a tween).
  Ref<Texture> get_picture(Canvas& canvas, const Rect2& rect, Vector2i* origin) const;
  // The same for a box drawn at `screen` over the canvas's `base` transform (pictures made
  // before the box is drawn).
  Ref<Texture> get_picture(const Transform2D& screen, const Transform2D& base, const Rect2& rect,
                           Vector2i* origin) const;
  Ref<StyleBox> duplicate() const override;
  // Past its rounded corners, its border and its anti-aliased edge.
  bool get_opaque_rect(const Rect2& rect, Rect2& opaque) const override;

  void set_bg_color(Color c) { _bg_color = c; }
  Color get_bg_color() const { return _bg_color; }
  void set_draw_center(bool on) { _draw_center = on; }
  bool is_draw_center_enabled() const { return _draw_center; }

  void set_border_width(Side side, float width) { _border.set(side, std::max(0.0f, width)); }
  void set_border_width_all(float width) { _border = Margins(std::max(0.0f, width)); }
  float get_border_width(Side side) const { return _border.get(side); }
  void set_border_color(Color c) { _border_color = c; }
  Color get_border_color() const { return _border_color; }

  void set_corner_radius(Corner corner, float radius) { _radius[corner] = std::max(0.0f, radius); }
  void set_corner_radius_all(float radius);
  float get_corner_radius(Corner corner) const { return _radius[corner]; }
  // Upper bound on the segments of one corner (fewer are used for small radii).
  void set_corner_detail(int detail) { _corner_detail = std::clamp(detail, 1, 20); }
  int get_corner_detail() const { return _corner_detail; }

  // Grows the drawn box beyond the rect without changing the control's layout.
  void set_expand_margin(Side side, float value) { _expand.set(side, value); }
  void set_expand_margin_all(float value) { _expand = Margins(value); }
  float get_expand_margin(Side side) const { return _expand.get(side); }

  void set_shadow_color(Color c) { _shadow_color = c; }
  Color get_shadow_color() const { return _shadow_color; }
  // The falloff distance of the shadow, in pixels.
  void set_shadow_size(float size) { _shadow_size = std::max(0.0f, size); }
  float get_shadow_size() const { return _shadow_size; }
  void set_shadow_offset(Vector2 offset) { _shadow_offset = offset; }
  Vector2 get_shadow_offset() const { return _shadow_offset; }

  void set_anti_aliased(bool on) { _anti_aliased = on; }
  bool is_anti_aliased() const { return _anti_aliased; }
  // Width of the edge's alpha ramp in output pixels.
  void set_anti_aliasing_size(float px) { _aa_size = std::clamp(px, 0.01f, 10.0f); }
  float get_anti_aliasing_size() const { return _aa_size; }

  // Drawn from its picture (see below) on every renderer and at any scale: for a box of one
  // size drawn in many copies, where a picture per size is cheaper than triangles each frame.
  void set_picture_always(bool on) { _picture_always = on; }
  bool is_picture_always() const { return _picture_always; }

  // The box `pixels` large at `scale` pixels per unit (pixels / scale units wide and high), in
  // a picture reaching `margin` pixels past it on each side (1 holds the outer half of the
  // anti-aliased edge; a shadow beyond is cut; expand margins do not apply), sampled as the
  // software renderer samples its triangles. For pictures composed once, such as a card's face.
  Image to_image(Vector2i pixels, Vector2 scale, int margin = 1) const;

 protected:
  float _get_style_margin(Side side) const override { return _border.get(side); }

 private:
  // Draws the box as a nine-patch of a picture made once per look and size (corners, edges and
  // shadow rasterised in pixels, the middles tiled): axis-aligned copies, which the software
  // renderer does many times faster than anti-aliased triangles. False when the transform
  // rotates or skews, so the box is drawn as geometry (as it always is on accelerated
  // renderers).
  bool _draw_cached(Canvas& canvas, const Rect2& rect, const float rx[4]) const;
  // Fills the convex `outline` of the box drawn at `rect`, or of its `shadow`, in `color`.
  void _fill_shape(Canvas& canvas, const Rect2& rect, const int segs[4],
                   std::span<const Vector2> outline, Color color, bool shadow,
                   std::vector<Vector2>& hole) const;
  // Without a canvas nothing is drawn: `picture` gets the box's whole picture (left null when
  // the box would be tiled) and `origin` its top-left in pixels.
  bool _cached(Canvas* canvas, const Transform2D& screen, const Transform2D& base,
               const Rect2& rect, const float rx[4], Ref<Texture>* picture, Vector2i* origin) const;

  Color _bg_color{0.6f, 0.6f, 0.6f, 1};
  bool _draw_center = true;
  Margins _border;
  Color _border_color{0.8f, 0.8f, 0.8f, 1};
  float _radius[4] = {0, 0, 0, 0};
  int _corner_detail = 8;
  Margins _expand;
  Color _shadow_color{0, 0, 0, 0.6f};
  float _shadow_size = 0;
  Vector2 _shadow_offset;
  bool _anti_aliased = true;
  float _aa_size = 1;
  bool _picture_always = false;
};

class StyleBoxTexture : public StyleBox {
 public:
  void draw(Canvas& canvas, const Rect2& rect) const override;
  Ref<StyleBox> duplicate() const override;

  void set_texture(Ref<Texture> texture) { _texture = std::move(texture); }
  const Ref<Texture>& get_texture() const { return _texture; }
  // Part of the texture to use, in pixels; empty means all of it.
  void set_region_rect(const Rect2& r) { _region = r; }
  Rect2 get_region_rect() const { return _region; }
  // The nine-patch margins, in texture pixels.
  void set_texture_margin(Side side, float value) { _margin.set(side, std::max(0.0f, value)); }
  void set_texture_margin_all(float value) { _margin = Margins(std::max(0.0f, value)); }
  float get_texture_margin(Side side) const { return _margin.get(side); }
  void set_expand_margin(Side side, float value) { _expand.set(side, value); }
  void set_expand_margin_all(float value) { _expand = Margins(value); }
  float get_expand_margin(Side side) const { return _expand.get(side); }
  void set_axis_stretch_horizontal(NinePatchAxisMode m) { _h_mode = m; }
  void set_axis_stretch_vertical(NinePatchAxisMode m) { _v_mode = m; }
  NinePatchAxisMode get_axis_stretch_horizontal() const { return _h_mode; }
  NinePatchAxisMode get_axis_stretch_vertical() const { return _v_mode; }
  void set_draw_center(bool on) { _draw_center = on; }
  bool is_draw_center_enabled() const { return _draw_center; }
  void set_modulate_color(Color c) { _modulate = c; }
  Color get_modulate_color() const { return _modulate; }

 protected:
  float _get_style_margin(Side side) const override { return _margin.get(side); }

 private:
  Ref<Texture> _texture;
  Rect2 _region;
  Margins _margin;
  Margins _expand;
  NinePatchAxisMode _h_mode = NinePatchAxisMode::kStretch;
  NinePatchAxisMode _v_mode = NinePatchAxisMode::kStretch;
  bool _draw_center = true;
  Color _modulate = colors::kWhite;
};

// A horizontal (or vertical) line through the middle of the rect, as separators draw.
class StyleBoxLine : public StyleBox {
 public:
  void draw(Canvas& canvas, const Rect2& rect) const override;
  Ref<StyleBox> duplicate() const override;

  void set_color(Color c) { _color = c; }
  Color get_color() const { return _color; }
  void set_thickness(float t) { _thickness = std::max(0.0f, t); }
  float get_thickness() const { return _thickness; }
  void set_vertical(bool v) { _vertical = v; }
  bool is_vertical() const { return _vertical; }
  // Extends (positive) or shortens the line at its start and end.
  void set_grow_begin(float v) { _grow_begin = v; }
  void set_grow_end(float v) { _grow_end = v; }

 protected:
  float _get_style_margin(Side side) const override;

 private:
  Color _color{0, 0, 0, 1};
  float _thickness = 1;
  bool _vertical = false;
  float _grow_begin = 1, _grow_end = 1;
};

}  // namespace engine
