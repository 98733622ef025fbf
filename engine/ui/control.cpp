/*
 * Holds a control's rect, minimum size, focus and theme lookups. The rect comes from anchors and
 * offsets through _update_rect(), or from a parent Container through _set_rect_from_layout(); both
 * end in _apply_rect(), which passes a new size on to the children. Minimum sizes are cached, and
 * update_minimum_size() drops the cache up the chain of containers. Theme values are found by
 * _lookup() in the overrides, then the nearest theme above, then the default one. _theme_owner
 * caches that nearest theme while in the tree.
 */
#include "engine/ui/control.h"

#include <algorithm>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/ui/container.h"
#include "engine/ui/gui.h"
#include "engine/ui/theme.h"

namespace engine {

namespace {

Vector2 vmax(Vector2 a, Vector2 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The system font of the current locale, looked up again only when the locale changes.
const Ref<Font>& locale_font() {
  static std::string locale;
  static Ref<Font> font;
  const std::string& now = TranslationServer::get().get_locale();
  // A null font is looked up again at the next call, even if the locale is the same.
  if (!font || now != locale) {
    locale = now;
    font = Font::get_system_font(locale);
  }
  return font;
}

}  // namespace

Control::Control() : Control(std::string()) {}

Control::Control(std::string name) : CanvasItem(std::move(name)) {
  // The control listens to its own signals, so the bookkeeping runs whether or not a subclass
  // overrides _control_entered() or _control_exiting().
  tree_entered.connect(this, [this] { _on_entered(); });
  tree_exiting.connect(this, [this] { _on_exiting(); });
  visibility_changed.connect(this, [this] { _on_visibility(); });
}

Control::~Control() = default;

Control* Control::_parent_control() const {
  // Null when the parent is a plain node; the control is then laid out against the viewport.
  return dynamic_cast<Control*>(get_parent());
}

bool Control::is_layout_managed() const {
  // Only the direct parent counts: a plain node between a container and this control takes it out
  // of the layout.
  return dynamic_cast<Container*>(get_parent()) != nullptr;
}

int Control::_depth() const {
  int d = 0;
  // A root has depth 0, its grandchild depth 2.
  for (Node* p = get_parent(); p; p = p->get_parent()) ++d;
  return d;
}

// ---- tree ----------------------------------------------------------------------------------

void Control::_on_entered() {
  // Comes first, because the queueing calls below and _control_entered() need _gui.
  _gui = Gui::of(get_tree());
  _theme_owner = nullptr;
  for (Node* p = get_parent(); p; p = p->get_parent())
    if (auto* c = dynamic_cast<Control*>(p)) {
      // The walk stops at the nearest control, whose own _theme_owner already stands for
      // everything above it. Parents must therefore be resolved before their children.
      _theme_owner = c->_theme ? c->_theme.get() : c->_theme_owner;
      break;
    }
  // A size measured outside the tree may rest on another theme, so it is dropped before
  // _update_rect() asks for it.
  _min_valid = false;
  _update_rect();
  if (auto* parent = dynamic_cast<Container*>(get_parent())) {
    parent->queue_sort();
    parent->update_minimum_size();
  }
  // Sort requests made outside the tree had no Gui to go to, so a container asks again here.
  if (auto* self = dynamic_cast<Container*>(this)) self->queue_sort();
  _control_entered();
}

void Control::_on_exiting() {
  // The subclass hook runs while _gui is still set; the pointer is cleared as the last step.
  _control_exiting();
  if (_gui) _gui->_control_exiting(this);
  if (auto* parent = dynamic_cast<Container*>(get_parent())) {
    parent->queue_sort();
    parent->update_minimum_size();
  }
  _hovered = false;
  _gui = nullptr;
}

void Control::_on_visibility() {
  // A container places only its visible children, so showing or hiding one changes both its order
  // and its minimum size.
  if (auto* parent = dynamic_cast<Container*>(get_parent())) {
    parent->queue_sort();
    parent->update_minimum_size();
  }
  if (!is_visible() && _gui) {
    Control* f = _gui->get_focus_owner();
    // The focus may sit deeper in the hidden branch, so descendants are checked as well as the
    // control itself.
    if (f && (f == this || is_ancestor_of(f))) _gui->release_focus();
  }
}

// ---- rect ----------------------------------------------------------------------------------

Vector2 Control::get_parent_area_size() const {
  if (Control* p = _parent_control()) return p->_size;
  if (_gui) return _gui->get_viewport_size();
  if (Gui* g = Gui::find(get_tree())) return g->get_viewport_size();
  // Used as long as no parent control and no Gui is known, so that anchors and offsets can be
  // worked out before the control enters the tree.
  return {720, 1280};
}

void Control::_update_rect() {
  // Outside the tree no layout phase runs, so even a container's child gets its rect from its
  // anchors there.
  if (is_layout_managed() && is_inside_tree()) return;  // the container places it
  _apply_rect(layout::anchored_rect(_anchoring, get_parent_area_size(), get_combined_minimum_size(),
                                    _grow_h, _grow_v));
}

void Control::_apply_rect(const Rect2& rect) {
  const bool resized_now = rect.size != _size;
  // The position is applied on every call, but a pure move ends below: children are placed
  // relative to this control and need no new layout.
  CanvasItem::set_position(rect.position);
  if (!resized_now) return;
  // Must be stored before the children update, since they read it through get_parent_area_size().
  _size = rect.size;
  queue_redraw();
  // Children anchored to this rect follow it.
  for (const auto& owned : children())
    if (auto* c = dynamic_cast<Control*>(owned.get())) c->_update_rect();
  // Runs after the children's anchors were applied and before `resized`, so a container has queued
  // its sort by the time listeners hear of the new size.
  _size_changed_hook();
  resized.emit();
}

void Control::_set_rect_from_layout(const Rect2& rect) {
  // The offsets are rewritten to match the rect. Otherwise the next _update_rect(), for instance
  // when the parent is resized, would bring back the old place.
  layout::offsets_for_rect(_anchoring, rect, get_parent_area_size());
  _apply_rect(rect);
}

void Control::set_rect(const Rect2& rect) {
  // Each axis is raised on its own: asking for 10x50 with a minimum of 40x20 gives 40x50.
  Rect2 r{rect.position, vmax(rect.size, get_combined_minimum_size())};
  _set_rect_from_layout(r);
}

void Control::set_position(Vector2 position) {
  // Going through set_rect() means that a size below the current minimum grows here too.
  set_rect({position, _size});
}

void Control::set_size(Vector2 size) {
  set_rect({get_position(), size});
}

Vector2 Control::get_global_position() const {
  return get_global_transform().origin;
}

void Control::set_global_position(Vector2 position) {
  Vector2 local = position;
  if (CanvasItem* p = get_parent_item())
    local = p->get_global_transform().affine_inverse().xform(position);
  // The transform's origin is position + pivot - (rotation and scale of the pivot).
  Transform2D rs = Transform2D::make({}, get_rotation(), get_scale());
  // Solved for the position: for a local target of (100, 50), pivot (10, 10) and scale 2 without
  // rotation, it is (100, 50) - (10, 10) + (20, 20) = (110, 60).
  set_position(local - get_pivot_offset() + rs.basis_xform(get_pivot_offset()));
}

Rect2 Control::get_global_rect() const {
  Transform2D t = get_global_transform();
  // The size is scaled but not rotated, so for a rotated control this is not the bounding box.
  return {t.origin, _size * t.get_scale()};
}

Rect2 Control::get_screen_rect() const {
  Transform2D t = get_global_transform_with_canvas();
  return {t.origin, _size * t.get_scale()};
}

// ---- anchors and offsets -------------------------------------------------------------------

void Control::set_anchor(Side side, float anchor, bool keep_offset) {
  // Taken before the anchor changes. Without keep_offset the offsets are recomputed so that the
  // control stays where it was; with it the rect moves along with the anchor.
  Rect2 before = get_rect();
  _anchoring.anchor[side] = anchor;
  if (!keep_offset) layout::offsets_for_rect(_anchoring, before, get_parent_area_size());
  _update_rect();
}

void Control::set_offset(Side side, float offset) {
  _anchoring.offset[side] = offset;
  _update_rect();
}

void Control::set_anchor_and_offset(Side side, float anchor, float offset) {
  // Both values are set before the single update, so no rect with the new anchor and the old
  // offset is ever applied.
  _anchoring.anchor[side] = anchor;
  _anchoring.offset[side] = offset;
  _update_rect();
}

void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
  Rect2 before = get_rect();
  layout::preset_anchors(preset, _anchoring.anchor);
  if (!keep_offsets) layout::offsets_for_rect(_anchoring, before, get_parent_area_size());
  _update_rect();
}

void Control::set_offsets_preset(LayoutPreset preset, LayoutPresetMode mode, float margin) {
  // Worked out in a temporary, so that the control's own anchors stay as they are and only its
  // offsets change.
  layout::Anchoring a = layout::preset_anchoring(preset, mode, _size, get_combined_minimum_size(),
                                                 get_parent_area_size(), margin);
  // The offsets are meant for the preset's anchors: place the same rect with the current ones.
  Rect2 r = layout::anchored_rect(a, get_parent_area_size(), {}, _grow_h, _grow_v);
  layout::offsets_for_rect(_anchoring, r, get_parent_area_size());
  _update_rect();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, LayoutPresetMode mode,
                                             float margin) {
  _anchoring = layout::preset_anchoring(preset, mode, _size, get_combined_minimum_size(),
                                        get_parent_area_size(), margin);
  // Set before _update_rect(), which uses the grow directions when it computes the rect.
  layout::preset_grow(preset, _grow_h, _grow_v);
  _update_rect();
}

void Control::set_h_grow_direction(GrowDirection d) {
  _grow_h = d;
  _update_rect();
}

void Control::set_v_grow_direction(GrowDirection d) {
  _grow_v = d;
  _update_rect();
}

// ---- minimum size --------------------------------------------------------------------------

void Control::set_custom_minimum_size(Vector2 size) {
  if (size == _custom_min) return;
  _custom_min = size;
  update_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
  if (!_min_valid) {
    // get_minimum_size() may walk all children, so its result is kept until update_minimum_size()
    // clears the flag. A subclass whose measure changes must call that, or the old size stays in
    // use.
    _min_cache = vmax(get_minimum_size(), _custom_min);
    _min_valid = true;
  }
  return _min_cache;
}

void Control::update_minimum_size() {
  _min_valid = false;
  if (_gui) _gui->queue_minimum_size_update(this);
  // A container's minimum depends on its children, so the call climbs through it. It stops at the
  // first parent that is not a container, whose size does not follow its children.
  if (auto* parent = dynamic_cast<Container*>(get_parent())) parent->update_minimum_size();
}

void Control::set_h_size_flags(int flags) {
  if (flags == _h_flags) return;
  _h_flags = flags;
  // Flags change how the parent shares out its space, not this control's minimum size, so a sort
  // is enough.
  if (auto* parent = dynamic_cast<Container*>(get_parent())) parent->queue_sort();
  size_flags_changed.emit();
}

void Control::set_v_size_flags(int flags) {
  if (flags == _v_flags) return;
  _v_flags = flags;
  if (auto* parent = dynamic_cast<Container*>(get_parent())) parent->queue_sort();
  size_flags_changed.emit();
}

void Control::set_stretch_ratio(float ratio) {
  if (ratio == _stretch_ratio) return;
  _stretch_ratio = ratio;
  if (auto* parent = dynamic_cast<Container*>(get_parent())) parent->queue_sort();
  size_flags_changed.emit();
}

void Control::set_clip_contents(bool clip) {
  set_clip_children(clip);
}

// ---- input ---------------------------------------------------------------------------------

bool Control::_has_point(Vector2 local) const {
  return Rect2({}, _size).has_point(local);
}

void Control::accept_event() {
  // Does nothing outside the handling of an event.
  if (_gui && _gui->get_current_event()) _gui->get_current_event()->accept();
}

void Control::set_focus_mode(FocusMode mode) {
  _focus_mode = mode;
  // A control that can no longer take the focus must not keep it.
  if (mode == kFocusNone && has_focus()) release_focus();
}

void Control::grab_focus() {
  if (_focus_mode == kFocusNone) {
    log_warning("Control '%s' cannot take the focus (focus mode none).", get_name());
    return;
  }
  // Outside the tree there is no Gui and the call has no effect.
  if (_gui) _gui->set_focus(this);
}

void Control::release_focus() {
  // Checked so that a call on one control cannot take the focus from another.
  if (_gui && _gui->get_focus_owner() == this) _gui->release_focus();
}

bool Control::has_focus() const {
  return _gui && _gui->get_focus_owner() == this;
}

// ---- theme ---------------------------------------------------------------------------------

void Control::set_theme(std::shared_ptr<Theme> theme) {
  if (theme == _theme) return;
  _theme = std::move(theme);
  // Editing the theme later notifies this whole branch, just as setting a new one does.
  if (_theme) _theme->changed.connect(this, [this] { _notify_theme_changed(); });
  _notify_theme_changed();
}

void Control::set_theme_type_variation(std::string variation) {
  _variation = std::move(variation);
  // There is no test for an equal name: each call notifies the whole branch.
  _notify_theme_changed();
}

void Control::_notify_theme_changed() {
  if (is_inside_tree()) {
    // Resolved again from the nearest control above, because a theme may have been set or removed
    // there. The recursion at the end goes from parent to child, so the parent's _theme_owner is
    // already fresh when a child reads it.
    _theme_owner = nullptr;
    for (Node* p = get_parent(); p; p = p->get_parent())
      if (auto* c = dynamic_cast<Control*>(p)) {
        _theme_owner = c->_theme ? c->_theme.get() : c->_theme_owner;
        break;
      }
  }
  // Runs before the signal, so listeners find the control's own state, such as a button's text
  // layout, already brought up to date.
  _theme_changed();
  theme_changed.emit();
  update_minimum_size();
  queue_redraw();
  for (const auto& owned : children())
    if (auto* c = dynamic_cast<Control*>(owned.get())) c->_notify_theme_changed();
}

const Theme* Control::_owner_theme() const {
  if (_theme) return _theme.get();
  // The cached owner is kept up to date only inside the tree; outside it the ancestors are
  // searched on each call.
  if (is_inside_tree()) return _theme_owner;
  for (Node* p = get_parent(); p; p = p->get_parent())
    if (auto* c = dynamic_cast<Control*>(p))
      if (c->_theme) return c->_theme.get();
  return nullptr;
}

// Overrides win, but only when no other kind is asked for. Then come the owner theme and the
// default theme, and in each the variation before the control's kind. A match for the plain kind
// in the owner theme thus beats the variation in the default theme. The pointer leads into the
// override list or whatever `find` returned, so it must not be kept across a change of either.
template <typename V, typename Find>
const V* Control::_lookup(const Overrides<V>& overrides, std::string_view name,
                          std::string_view kind, Find find) const {
  const std::string_view own = get_theme_kind();
  if (kind.empty() || kind == own)
    for (const auto& [k, v] : overrides)
      if (k == name) return &v;
  const Theme* themes[2] = {_owner_theme(), Theme::get_default().get()};
  for (const Theme* t : themes) {
    if (!t) continue;
    if (kind.empty()) {
      if (!_variation.empty())
        if (const V* v = find(*t, name, std::string_view(_variation))) return v;
      if (const V* v = find(*t, name, own)) return v;
    } else if (const V* v = find(*t, name, kind)) {
      return v;
    }
  }
  return nullptr;
}

namespace {
// What an override changes: for a colour, only the look (nothing when it is the colour already
// there); for a number, nothing when it is the same; for a style box swapped for another with
// the same margins, only the look; else the control's measure too. A box, font or icon given
// again may have been edited in place: measured again.
enum class OverrideChange { kNone, kLook, kLayout };

// `old` is null when the name had no override yet. A new colour then still counts as kLook, since
// colours do not affect the measure, and a new number as kLayout.
template <typename V>
OverrideChange override_change(const V* old, const V& value) {
  if constexpr (std::is_same_v<V, Color>) {
    return old && *old == value ? OverrideChange::kNone : OverrideChange::kLook;
  } else if constexpr (std::is_same_v<V, int>) {
    return old && *old == value ? OverrideChange::kNone : OverrideChange::kLayout;
  } else if constexpr (std::is_same_v<V, std::shared_ptr<StyleBox>>) {
    // The same box given again may have been edited since, so equal pointers still mean a new
    // measure. Two different boxes with margins of 8 on all sides need only a redraw; 8 against 10
    // on one side needs a layout.
    if (!old || !*old || !value || *old == value) return OverrideChange::kLayout;
    for (Side side : {kSideLeft, kSideTop, kSideRight, kSideBottom})
      if ((*old)->get_margin(side) != value->get_margin(side)) return OverrideChange::kLayout;
    return OverrideChange::kLook;
  } else {
    return OverrideChange::kLayout;
  }
}

template <typename V>
OverrideChange set_override(std::vector<std::pair<std::string, V>>& list, std::string_view name,
                            V value) {
  for (auto& [k, v] : list)
    if (k == name) {
      // Compared before the move, which replaces the old value and empties the new one.
      const OverrideChange change = override_change(&v, value);
      v = std::move(value);
      return change;
    }
  const OverrideChange change = override_change<V>(nullptr, value);
  list.emplace_back(std::string(name), std::move(value));
  return change;
}
template <typename V>
bool remove_override(std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  // The result tells whether the name was there, so removing an unknown override notifies nobody.
  return std::erase_if(list, [&](const auto& p) { return p.first == name; }) > 0;
}
template <typename V>
bool has_override(const std::vector<std::pair<std::string, V>>& list, std::string_view name) {
  for (const auto& p : list)
    if (p.first == name) return true;
  return false;
}
}  // namespace

// Defines the add and remove methods for one type of theme item. Adding does as little as the
// change needs. Removing always notifies in full, because the value that shows through from the
// theme is not compared with the one taken away.
#define CONTROL_OVERRIDE(Name, List, V)                                   \
  void Control::add_theme_##Name##_override(std::string_view name, V v) { \
    switch (set_override(List, name, std::move(v))) {                     \
      case OverrideChange::kNone:                                         \
        return;                                                           \
      case OverrideChange::kLook:                                         \
        queue_redraw(); /* overrides are the control's own */             \
        return;                                                           \
      case OverrideChange::kLayout:                                       \
        _notify_theme_changed();                                          \
        return;                                                           \
    }                                                                     \
  }                                                                       \
  void Control::remove_theme_##Name##_override(std::string_view name) {   \
    if (remove_override(List, name)) _notify_theme_changed();             \
  }
CONTROL_OVERRIDE(stylebox, _style_overrides, std::shared_ptr<StyleBox>)
CONTROL_OVERRIDE(color, _color_overrides, Color)
CONTROL_OVERRIDE(constant, _constant_overrides, int)
CONTROL_OVERRIDE(font_size, _font_size_overrides, int)
CONTROL_OVERRIDE(font, _font_overrides, std::shared_ptr<Font>)
CONTROL_OVERRIDE(icon, _icon_overrides, std::shared_ptr<Texture>)
#undef CONTROL_OVERRIDE

bool Control::has_theme_stylebox_override(std::string_view name) const {
  return has_override(_style_overrides, name);
}
bool Control::has_theme_color_override(std::string_view name) const {
  return has_override(_color_overrides, name);
}
bool Control::has_theme_constant_override(std::string_view name) const {
  return has_override(_constant_overrides, name);
}
bool Control::has_theme_font_size_override(std::string_view name) const {
  return has_override(_font_size_overrides, name);
}

StyleBox* Control::get_theme_stylebox(std::string_view name, std::string_view kind) const {
  const Ref<StyleBox>* s = _lookup(_style_overrides, name, kind,
                                   [](const Theme& t, std::string_view n, std::string_view k) {
                                     return t.find_stylebox_ref(n, k);
                                   });
  // Boxes are recoloured in place, overrides that share a theme's box included.
  if (s && *s) _look_bits |= Theme::look_bit(s->get());
  return s ? s->get() : nullptr;
}

Color Control::get_theme_color(std::string_view name, std::string_view kind) const {
  bool themed = false;
  const Color* c = _lookup(_color_overrides, name, kind,
                           [&](const Theme& t, std::string_view n, std::string_view k) {
                             const Color* found = t.find_color(n, k);
                             // Stays false when the colour came from an override, because `find`
                             // is called for themes only. An override's colour needs no look bit:
                             // changing it queues a redraw directly.
                             themed = themed || found;
                             return found;
                           });
  if (themed) _look_bits |= Theme::look_bit(c);
  // A missing colour reads as black, so callers that want another fallback ask has_theme_color()
  // first.
  return c ? *c : colors::kBlack;
}

bool Control::has_theme_color(std::string_view name, std::string_view kind) const {
  // Only asks, and leaves _look_bits as they are.
  return _lookup(_color_overrides, name, kind,
                 [](const Theme& t, std::string_view n, std::string_view k) {
                   return t.find_color(n, k);
                 }) != nullptr;
}

bool Control::has_theme_stylebox(std::string_view name, std::string_view kind) const {
  return get_theme_stylebox(name, kind) != nullptr;
}

int Control::get_theme_constant(std::string_view name, std::string_view kind) const {
  const int* c = _lookup(
      _constant_overrides, name, kind,
      [](const Theme& t, std::string_view n, std::string_view k) { return t.find_constant(n, k); });
  // A missing constant and one set to 0 look the same to the caller.
  return c ? *c : 0;
}

int Control::get_theme_font_size(std::string_view name, std::string_view kind) const {
  const int* s = _lookup(_font_size_overrides, name, kind,
                         [](const Theme& t, std::string_view n, std::string_view k) {
                           return t.find_font_size(n, k);
                         });
  // A size of 0 or less counts as not set and falls back to the default size.
  return s && *s > 0 ? *s : get_theme_default_font_size();
}

std::shared_ptr<Font> Control::get_theme_font(std::string_view name, std::string_view kind) const {
  const Ref<Font>* f = _lookup(
      _font_overrides, name, kind,
      [](const Theme& t, std::string_view n, std::string_view k) { return t.find_font(n, k); });
  // An entry holding a null font falls back to the default font, like a missing one.
  return f && *f ? *f : get_theme_default_font();
}

std::shared_ptr<Texture> Control::get_theme_icon(std::string_view name,
                                                 std::string_view kind) const {
  const Ref<Texture>* i = _lookup(
      _icon_overrides, name, kind,
      [](const Theme& t, std::string_view n, std::string_view k) { return t.find_icon(n, k); });
  // Here a null entry is final: an override with no texture hides the theme's icon.
  return i ? *i : nullptr;
}

std::shared_ptr<Font> Control::get_theme_default_font() const {
  // The nearest theme's default font comes first, then the default theme's, then the locale's
  // system font.
  if (const Theme* t = _owner_theme())
    if (t->get_default_font()) return t->get_default_font();
  if (const auto& f = Theme::get_default()->get_default_font()) return f;
  return locale_font();
}

int Control::get_theme_default_font_size() const {
  if (const Theme* t = _owner_theme())
    if (t->get_default_font_size() > 0) return t->get_default_font_size();
  int s = Theme::get_default()->get_default_font_size();
  // Last resort when neither theme sets a size above 0.
  return s > 0 ? s : 28;
}

void Control::draw_style_box(Canvas& canvas, std::string_view name, const Rect2& rect) const {
  // A missing box draws nothing.
  if (StyleBox* s = get_theme_stylebox(name)) canvas.draw_style_box(*s, rect);
}

bool Control::style_box_opaque_rect(std::string_view name, Rect2& rect) const {
  const StyleBox* s = get_theme_stylebox(name);
  // Measured against the control's full size at its own origin. Without a box the answer is false
  // and `rect` is left untouched.
  return s && s->get_opaque_rect(Rect2({}, get_size()), rect);
}

}  // namespace engine
