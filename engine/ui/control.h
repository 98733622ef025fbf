#pragma once
// The base of every user-interface node: a rectangle placed by anchors and offsets in its
// parent control (or in the visible screen), sized at least to its minimum size, laid out by
// containers through size flags, styled by the shared theme with per-control overrides, and fed
// pointer and key events by the GUI (see gui.h).
//
// Geometry is kept current at once: setting anchors, offsets, position or size recomputes the
// rect and the rects of the children anchored to it. Work that depends on many controls
// (containers placing their children, minimum sizes that grew) is queued and done in the
// tree's layout phase, once per frame, only for what changed.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/scene2d/canvas_item.h"
#include "engine/ui/layout.h"

namespace engine {

class Gui;
class Theme;
class StyleBox;
class Font;
class Texture;
class InputEvent;

class Control : public CanvasItem {
 public:
  enum FocusMode { kFocusNone, kFocusClick, kFocusAll };
  // Stop: the control takes pointer events under it and nothing below sees them. Pass: it sees
  // them, and when it does not accept one its parent and what lies below get it. Ignore: it
  // is transparent to the pointer (its children still get events).
  enum MouseFilter { kMouseFilterStop, kMouseFilterPass, kMouseFilterIgnore };

  Control();
  explicit Control(std::string name);
  ~Control() override;

  // The theme kind the control reads its look from ("Button", "Label", ...).
  virtual std::string_view get_theme_kind() const { return "Control"; }

  // ---- anchors and offsets ---------------------------------------------------------------
  void set_anchor(Side side, float anchor, bool keep_offset = false);
  float get_anchor(Side side) const { return _anchoring.anchor[side]; }
  void set_offset(Side side, float offset);
  float get_offset(Side side) const { return _anchoring.offset[side]; }
  void set_anchor_and_offset(Side side, float anchor, float offset);
  // Anchors of the preset; with keep_offsets the rect may move, else it stays where it is.
  void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
  void set_offsets_preset(LayoutPreset preset, LayoutPresetMode mode = LayoutPresetMode::kMinSize,
                          float margin = 0);
  // Anchors, offsets and grow directions of the preset (the usual way to place a control).
  void set_anchors_and_offsets_preset(LayoutPreset preset,
                                      LayoutPresetMode mode = LayoutPresetMode::kMinSize,
                                      float margin = 0);
  void set_h_grow_direction(GrowDirection d);
  GrowDirection get_h_grow_direction() const { return _grow_h; }
  void set_v_grow_direction(GrowDirection d);
  GrowDirection get_v_grow_direction() const { return _grow_v; }

  // ---- rect ------------------------------------------------------------------------------
  // Relative to the parent control (or the screen). Offsets follow, anchors stay.
  void set_position(Vector2 position);
  void set_size(Vector2 size);
  Vector2 get_size() const { return _size; }
  void set_rect(const Rect2& rect);
  Rect2 get_rect() const { return {get_position(), _size}; }
  // In the canvas layer's coordinates (the position of the top-left corner, the size scaled).
  Vector2 get_global_position() const;
  void set_global_position(Vector2 position);
  Rect2 get_global_rect() const;
  // In design units (where pointer events are).
  Rect2 get_screen_rect() const;
  // The size anchors refer to: the parent control's, or the visible screen's.
  Vector2 get_parent_area_size() const;
  // The pivot of rotation and scale (CanvasItem's pivot offset), in local units.
  void set_pivot_offset(Vector2 pivot) { CanvasItem::set_pivot_offset(pivot); }

  // ---- minimum size ----------------------------------------------------------------------
  void set_custom_minimum_size(Vector2 size);
  Vector2 get_custom_minimum_size() const { return _custom_min; }
  // What the content needs (text, style margins, children of a container).
  virtual Vector2 get_minimum_size() const { return {}; }
  // The larger of the two, per axis (cached until update_minimum_size()).
  Vector2 get_combined_minimum_size() const;
  // Call when what get_minimum_size() returns may have changed.
  void update_minimum_size();

  // ---- size flags (inside containers) ----------------------------------------------------
  void set_h_size_flags(int flags);
  int get_h_size_flags() const { return _h_flags; }
  void set_v_size_flags(int flags);
  int get_v_size_flags() const { return _v_flags; }
  void set_stretch_ratio(float ratio);
  float get_stretch_ratio() const { return _stretch_ratio; }

  // ---- clipping --------------------------------------------------------------------------
  // Children draw (and take the pointer) only inside this control's rect.
  void set_clip_contents(bool clip);
  bool is_clipping_contents() const { return is_clipping_children(); }
  Rect2 get_clip_rect() const override { return {{}, _size}; }

  // ---- pointer and keys ------------------------------------------------------------------
  void set_mouse_filter(MouseFilter filter) { _mouse_filter = filter; }
  MouseFilter get_mouse_filter() const { return _mouse_filter; }
  // Whether a local point is inside the control (the rect by default).
  virtual bool _has_point(Vector2 local) const;
  // Events for this control, in its own coordinates: presses and releases under it, the drags
  // and the release of a touch it took, keys and text while it has the focus.
  virtual void _gui_input(InputEvent& event) {}
  // Offered drags of a touch that a descendant took; returning true takes the touch over
  // (the descendant gets a canceled release). Scroll containers use it.
  virtual bool _gui_intercept(InputEvent& event) { return false; }
  // Marks the event being delivered as handled.
  void accept_event();
  bool is_hovered() const { return _hovered; }

  void set_focus_mode(FocusMode mode);
  FocusMode get_focus_mode() const { return _focus_mode; }
  void grab_focus();
  void release_focus();
  bool has_focus() const;

  // ---- theme -----------------------------------------------------------------------------
  // A theme for this control and its descendants (else the nearest ancestor's, else the
  // shared default theme).
  void set_theme(std::shared_ptr<Theme> theme);
  const std::shared_ptr<Theme>& get_theme() const { return _theme; }
  // A kind to look up first (for example "FlatButton" with base "Button").
  void set_theme_type_variation(std::string variation);
  const std::string& get_theme_type_variation() const { return _variation; }

  void add_theme_stylebox_override(std::string_view name, std::shared_ptr<StyleBox> style);
  void add_theme_color_override(std::string_view name, Color color);
  void add_theme_constant_override(std::string_view name, int value);
  void add_theme_font_size_override(std::string_view name, int size);
  void add_theme_font_override(std::string_view name, std::shared_ptr<Font> font);
  void add_theme_icon_override(std::string_view name, std::shared_ptr<Texture> icon);
  void remove_theme_stylebox_override(std::string_view name);
  void remove_theme_color_override(std::string_view name);
  void remove_theme_constant_override(std::string_view name);
  void remove_theme_font_size_override(std::string_view name);
  void remove_theme_font_override(std::string_view name);
  void remove_theme_icon_override(std::string_view name);
  bool has_theme_stylebox_override(std::string_view name) const;
  bool has_theme_color_override(std::string_view name) const;
  bool has_theme_constant_override(std::string_view name) const;
  bool has_theme_font_size_override(std::string_view name) const;

  // Overrides first, then the themes (own kind with its bases). An empty kind means the
  // control's own (variation first). Missing: null style, black, 0, the theme's default font
  // and size, null icon.
  StyleBox* get_theme_stylebox(std::string_view name, std::string_view kind = {}) const;
  Color get_theme_color(std::string_view name, std::string_view kind = {}) const;
  int get_theme_constant(std::string_view name, std::string_view kind = {}) const;
  int get_theme_font_size(std::string_view name, std::string_view kind = {}) const;
  std::shared_ptr<Font> get_theme_font(std::string_view name, std::string_view kind = {}) const;
  std::shared_ptr<Texture> get_theme_icon(std::string_view name, std::string_view kind = {}) const;
  bool has_theme_color(std::string_view name, std::string_view kind = {}) const;
  bool has_theme_stylebox(std::string_view name, std::string_view kind = {}) const;
  // The theme's default font and size (the system font of the current locale when unset).
  std::shared_ptr<Font> get_theme_default_font() const;
  int get_theme_default_font_size() const;

  // ---- signals ---------------------------------------------------------------------------
  // The event in local coordinates (a pointer: events are polymorphic).
  Signal<InputEvent*> gui_input;
  Signal<> focus_entered;
  Signal<> focus_exited;
  Signal<> mouse_entered;
  Signal<> mouse_exited;
  Signal<> resized;
  Signal<> minimum_size_changed;
  Signal<> size_flags_changed;
  Signal<> theme_changed;

  // The GUI of the tree the control is in (nullptr outside a tree).
  Gui* get_gui() const { return _gui; }
  // True when the parent is a container, which then decides the rect.
  bool is_layout_managed() const;
  // Rect set by a container (or the layout pass); offsets follow the anchors.
  void _set_rect_from_layout(const Rect2& rect);

 protected:
  // Called when the theme, an override or the locale changed: cached text and sizes are stale.
  virtual void _theme_changed() {}
  // Called after the size changed (before `resized` is sent).
  virtual void _size_changed_hook() {}
  // Called when the control enters or leaves a tree, after its own set-up.
  virtual void _control_entered() {}
  virtual void _control_exiting() {}
  // Called when the control gains or loses the focus.
  virtual void _focus_changed(bool has) {}
  // Called when the pointer enters or leaves (desktop hover).
  virtual void _hover_changed(bool hovered) {}

  // Helpers for drawing code.
  void draw_style_box(Canvas& canvas, std::string_view name, const Rect2& rect) const;
  // Where the theme's box `name`, drawn over the whole control, is opaque (for
  // get_opaque_rect); false when it is nowhere.
  bool style_box_opaque_rect(std::string_view name, Rect2& rect) const;

 private:
  friend class Gui;
  friend class Container;
  template <typename V>
  using Overrides = std::vector<std::pair<std::string, V>>;

  void _on_entered();
  void _on_exiting();
  void _on_visibility();
  // Recomputes the rect from anchors, offsets and the parent's size.
  void _update_rect();
  void _apply_rect(const Rect2& rect);
  void _notify_theme_changed();
  const Theme* _owner_theme() const;
  Control* _parent_control() const;
  int _depth() const;
  template <typename V, typename Find>
  const V* _lookup(const Overrides<V>& overrides, std::string_view name, std::string_view kind,
                   Find find) const;

  layout::Anchoring _anchoring;
  GrowDirection _grow_h = GrowDirection::kEnd;
  GrowDirection _grow_v = GrowDirection::kEnd;
  Vector2 _size;
  Vector2 _custom_min;
  mutable Vector2 _min_cache;
  mutable bool _min_valid = false;
  // Theme::look_bit of every theme colour and style box read (see Theme::emit_colors_changed).
  mutable uint64_t _look_bits = 0;
  int _h_flags = kSizeFill;
  int _v_flags = kSizeFill;
  float _stretch_ratio = 1;
  MouseFilter _mouse_filter = kMouseFilterPass;
  FocusMode _focus_mode = kFocusNone;
  bool _hovered = false;
  bool _in_sort_queue = false;
  bool _in_min_queue = false;
  bool _applying_rect = false;

  std::shared_ptr<Theme> _theme;
  const Theme* _theme_owner = nullptr;  // the nearest ancestor theme, set on entering the tree
  std::string _variation;
  Overrides<std::shared_ptr<StyleBox>> _style_overrides;
  Overrides<Color> _color_overrides;
  Overrides<int> _constant_overrides;
  Overrides<int> _font_size_overrides;
  Overrides<std::shared_ptr<Font>> _font_overrides;
  Overrides<std::shared_ptr<Texture>> _icon_overrides;

  Gui* _gui = nullptr;
};

}  // namespace engine
