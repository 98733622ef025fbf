#include "engine/ui/theme.h"

#include "engine/render/font.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/ui/label_settings.h"

namespace engine {

namespace {

Ref<Theme>& default_slot() {
  static Ref<Theme> theme;
  return theme;
}

}  // namespace

const Ref<Theme>& Theme::get_default() {
  Ref<Theme>& t = default_slot();
  if (!t) t = make_default();
  return t;
}

void Theme::set_default(Ref<Theme> theme) {
  default_slot() = std::move(theme);
}

const Theme::Type* Theme::_type(std::string_view kind) const {
  auto it = _types.find(kind);
  return it == _types.end() ? nullptr : &it->second;
}

Theme::Type& Theme::_type_mut(std::string_view kind) {
  auto it = _types.find(kind);
  if (it == _types.end()) it = _types.emplace(std::string(kind), Type{}).first;
  return it->second;
}

void Theme::emit_changed() {
  ++_layout_version;
  emit_colors_changed();
}

void Theme::emit_colors_changed() {
  ++_version;
  _look_versions.fill(_version);
  mark_canvas_dirty_all();
  changed.emit();
}

void Theme::emit_colors_changed(uint64_t bits) {
  ++_version;
  for (size_t b = 0; b < _look_versions.size(); ++b)
    if (bits >> b & 1) _look_versions[b] = _version;
  // Only the controls showing these looks change, and the gui redraws them: the drawer's
  // pictures of the others stay good.
  mark_canvas_dirty();
  changed.emit();
}

uint64_t Theme::look_bit(const void* look) {
  uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(look)) * 0x9E3779B97F4A7C15ull;
  return uint64_t(1) << (h >> 58);
}

uint64_t Theme::get_look_changes_since(uint64_t version) const {
  uint64_t bits = 0;
  for (size_t b = 0; b < _look_versions.size(); ++b)
    if (_look_versions[b] > version) bits |= uint64_t(1) << b;
  return bits;
}

void Theme::set_color(std::string_view name, std::string_view kind, Color value) {
  Type& type = _type_mut(kind);
  auto it = type.colors.find(name);
  if (it == type.colors.end()) {
    // A new colour may stand in for one found elsewhere until now (a base kind, black).
    type.colors.emplace(std::string(name), value);
    emit_colors_changed(~uint64_t(0));
    return;
  }
  const bool same = it->second == value;
  it->second = value;
  emit_colors_changed(same ? 0 : look_bit(&it->second));
}

template <typename V, typename Member>
const V* Theme::_find(std::string_view name, std::string_view kind, Member member) const {
  // Bases are few; the bound only guards against a cycle someone configured.
  for (int depth = 0; depth < 8 && !kind.empty(); ++depth) {
    const Type* t = _type(kind);
    if (!t) return nullptr;
    auto& map = t->*member;
    auto it = map.find(name);
    if (it != map.end()) return &it->second;
    kind = t->base;
  }
  return nullptr;
}

#define THEME_ITEM(Name, Field, V, Emit)                                          \
  void Theme::set_##Name(std::string_view name, std::string_view kind, V value) { \
    _type_mut(kind).Field.insert_or_assign(std::string(name), std::move(value));  \
    Emit();                                                                       \
  }                                                                               \
  bool Theme::has_##Name(std::string_view name, std::string_view kind) const {    \
    const Type* t = _type(kind);                                                  \
    return t && t->Field.find(name) != t->Field.end();                            \
  }

THEME_ITEM(stylebox, styleboxes, Ref<StyleBox>, emit_changed)
THEME_ITEM(constant, constants, int, emit_changed)
THEME_ITEM(font_size, font_sizes, int, emit_changed)
THEME_ITEM(font, fonts, Ref<Font>, emit_changed)
THEME_ITEM(icon, icons, Ref<Texture>, emit_changed)
#undef THEME_ITEM

bool Theme::has_color(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  return t && t->colors.find(name) != t->colors.end();
}

StyleBox* Theme::get_stylebox(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  if (!t) return nullptr;
  auto it = t->styleboxes.find(name);
  return it == t->styleboxes.end() ? nullptr : it->second.get();
}

Ref<StyleBox> Theme::get_stylebox_ref(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  if (!t) return nullptr;
  auto it = t->styleboxes.find(name);
  return it == t->styleboxes.end() ? nullptr : it->second;
}

Color Theme::get_color(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  if (!t) return colors::kBlack;
  auto it = t->colors.find(name);
  return it == t->colors.end() ? colors::kBlack : it->second;
}

int Theme::get_constant(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  if (!t) return 0;
  auto it = t->constants.find(name);
  return it == t->constants.end() ? 0 : it->second;
}

int Theme::get_font_size(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  if (!t) return 0;
  auto it = t->font_sizes.find(name);
  return it == t->font_sizes.end() ? 0 : it->second;
}

Ref<Font> Theme::get_font(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  if (!t) return nullptr;
  auto it = t->fonts.find(name);
  return it == t->fonts.end() ? nullptr : it->second;
}

Ref<Texture> Theme::get_icon(std::string_view name, std::string_view kind) const {
  const Type* t = _type(kind);
  if (!t) return nullptr;
  auto it = t->icons.find(name);
  return it == t->icons.end() ? nullptr : it->second;
}

StyleBox* Theme::find_stylebox(std::string_view name, std::string_view kind) const {
  const Ref<StyleBox>* s = _find<Ref<StyleBox>>(name, kind, &Type::styleboxes);
  return s ? s->get() : nullptr;
}
const Ref<StyleBox>* Theme::find_stylebox_ref(std::string_view name, std::string_view kind) const {
  return _find<Ref<StyleBox>>(name, kind, &Type::styleboxes);
}
const Color* Theme::find_color(std::string_view name, std::string_view kind) const {
  return _find<Color>(name, kind, &Type::colors);
}
const int* Theme::find_constant(std::string_view name, std::string_view kind) const {
  return _find<int>(name, kind, &Type::constants);
}
const int* Theme::find_font_size(std::string_view name, std::string_view kind) const {
  return _find<int>(name, kind, &Type::font_sizes);
}
const Ref<Font>* Theme::find_font(std::string_view name, std::string_view kind) const {
  return _find<Ref<Font>>(name, kind, &Type::fonts);
}
const Ref<Texture>* Theme::find_icon(std::string_view name, std::string_view kind) const {
  return _find<Ref<Texture>>(name, kind, &Type::icons);
}

void Theme::set_type_variation(std::string_view kind, std::string_view base) {
  _type_mut(kind).base = std::string(base);
  emit_changed();
}

std::string_view Theme::get_type_variation_base(std::string_view kind) const {
  const Type* t = _type(kind);
  return t ? std::string_view(t->base) : std::string_view();
}

std::vector<std::string> Theme::get_type_list() const {
  std::vector<std::string> out;
  for (auto& [k, v] : _types) out.push_back(k);
  return out;
}

namespace {
template <typename M>
std::vector<std::string> keys_of(const M* map) {
  std::vector<std::string> out;
  if (map)
    for (auto& [k, v] : *map) out.push_back(k);
  return out;
}
}  // namespace

std::vector<std::string> Theme::get_stylebox_list(std::string_view kind) const {
  const Type* t = _type(kind);
  return keys_of(t ? &t->styleboxes : nullptr);
}
std::vector<std::string> Theme::get_color_list(std::string_view kind) const {
  const Type* t = _type(kind);
  return keys_of(t ? &t->colors : nullptr);
}
std::vector<std::string> Theme::get_constant_list(std::string_view kind) const {
  const Type* t = _type(kind);
  return keys_of(t ? &t->constants : nullptr);
}
std::vector<std::string> Theme::get_font_size_list(std::string_view kind) const {
  const Type* t = _type(kind);
  return keys_of(t ? &t->font_sizes : nullptr);
}

void Theme::set_default_font(Ref<Font> font) {
  _default_font = std::move(font);
  emit_changed();
}

void Theme::set_default_font_size(int size) {
  _default_font_size = size;
  emit_changed();
}

void Theme::set_label_settings(std::string_view name, Ref<LabelSettings> settings) {
  _label_settings.insert_or_assign(std::string(name), std::move(settings));
  emit_changed();
}

Ref<LabelSettings> Theme::get_label_settings(std::string_view name) const {
  auto it = _label_settings.find(name);
  return it == _label_settings.end() ? nullptr : it->second;
}

std::vector<Ref<LabelSettings>> Theme::get_label_settings_list() const {
  std::vector<Ref<LabelSettings>> out;
  for (auto& [k, v] : _label_settings) out.push_back(v);
  return out;
}

// ---- the default look ---------------------------------------------------------------------

namespace {

namespace palette {
constexpr Color kSurface = Color::from_rgba8(0x26, 0x2a, 0x35);
constexpr Color kSurface2 = Color::from_rgba8(0x33, 0x38, 0x47);
constexpr Color kBorder = Color::from_rgba8(0x4a, 0x50, 0x63);
constexpr Color kAccent = Color::from_rgba8(0x4f, 0x7c, 0xff);
constexpr Color kAccentHover = Color::from_rgba8(0x6b, 0x91, 0xff);
constexpr Color kAccentPressed = Color::from_rgba8(0x3a, 0x61, 0xd4);
constexpr Color kDisabled = Color::from_rgba8(0x3b, 0x40, 0x4e);
constexpr Color kText = Color::from_rgba8(0xee, 0xf0, 0xf5);
constexpr Color kTextDisabled = Color::from_rgba8(0xee, 0xf0, 0xf5, 0x73);
constexpr Color kPlaceholder = Color::from_rgba8(0x8c, 0x93, 0xa6);
}  // namespace palette

Ref<StyleBoxFlat> flat(Color bg, float radius, float margin_h, float margin_v) {
  auto s = make_ref<StyleBoxFlat>();
  s->set_bg_color(bg);
  s->set_corner_radius_all(radius);
  s->set_content_margin(kSideLeft, margin_h);
  s->set_content_margin(kSideRight, margin_h);
  s->set_content_margin(kSideTop, margin_v);
  s->set_content_margin(kSideBottom, margin_v);
  return s;
}

Ref<StyleBoxFlat> ring(Color border, float width, float radius, float margin_h, float margin_v) {
  auto s = flat(colors::kTransparent, radius, margin_h, margin_v);
  s->set_draw_center(false);
  s->set_border_width_all(width);
  s->set_border_color(border);
  return s;
}

Ref<StyleBoxEmpty> empty(float margin_h = 0, float margin_v = 0) {
  auto s = make_ref<StyleBoxEmpty>();
  s->set_content_margin(kSideLeft, margin_h);
  s->set_content_margin(kSideRight, margin_h);
  s->set_content_margin(kSideTop, margin_v);
  s->set_content_margin(kSideBottom, margin_v);
  return s;
}

// The font and icon colour slots of a kind, all in one colour family.
void text_colors(Theme& t, std::string_view kind, Color c, Color disabled) {
  for (const char* n : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color",
                        "font_hover_pressed_color"})
    t.set_color(n, kind, c);
  t.set_color("font_disabled_color", kind, disabled);
  for (const char* n : {"icon_normal_color", "icon_hover_color", "icon_pressed_color",
                        "icon_focus_color", "icon_hover_pressed_color"})
    t.set_color(n, kind, c);
  t.set_color("icon_disabled_color", kind, disabled);
}

}  // namespace

Ref<Theme> Theme::make_default() {
  using namespace palette;
  auto theme = make_ref<Theme>();
  Theme& t = *theme;
  t._default_font_size = 28;

  // Labels.
  t.set_color("font_color", "Label", kText);
  t.set_color("font_disabled_color", "Label", kTextDisabled);
  t.set_color("font_uneditable_color", "Label", kTextDisabled);
  t.set_color("font_placeholder_color", "Label", kPlaceholder);
  t.set_color("font_shadow_color", "Label", colors::kTransparent);
  t.set_color("font_outline_color", "Label", colors::kBlack);
  t.set_constant("outline_size", "Label", 0);
  t.set_constant("line_spacing", "Label", 4);
  t.set_constant("shadow_offset_x", "Label", 1);
  t.set_constant("shadow_offset_y", "Label", 1);

  // Buttons: rounded accent fill, a lighter hover and a darker press.
  t.set_stylebox("normal", "Button", flat(kAccent, 18, 28, 14));
  t.set_stylebox("hover", "Button", flat(kAccentHover, 18, 28, 14));
  t.set_stylebox("pressed", "Button", flat(kAccentPressed, 18, 28, 14));
  t.set_stylebox("hover_pressed", "Button", flat(kAccentPressed, 18, 28, 14));
  t.set_stylebox("disabled", "Button", flat(kDisabled, 18, 28, 14));
  // On a phone a tapped button keeps the focus: a ring would stay on it, so none is drawn.
  t.set_stylebox("focus", "Button", empty());
  text_colors(t, "Button", kText, kTextDisabled);
  t.set_constant("h_separation", "Button", 12);
  t.set_constant("icon_max_width", "Button", 0);

  t.set_type_variation("LinkButton", "Button");
  text_colors(t, "LinkButton", kAccentHover, kTextDisabled);
  t.set_color("font_hover_color", "LinkButton", kText);
  t.set_stylebox("focus", "LinkButton", empty());

  // Two-state buttons without a fill of their own.
  t.set_type_variation("CheckBox", "Button");
  for (const char* n : {"normal", "hover", "pressed", "hover_pressed", "disabled"})
    t.set_stylebox(n, "CheckBox", empty(4, 8));
  t.set_stylebox("checkbox_unchecked", "CheckBox", ring(kBorder, 3, 8, 0, 0));
  t.set_stylebox("checkbox_checked", "CheckBox", flat(kAccent, 8, 0, 0));
  t.set_color("check_color", "CheckBox", colors::kWhite);
  t.set_constant("check_size", "CheckBox", 40);
  t.set_constant("h_separation", "CheckBox", 16);

  t.set_type_variation("OptionButton", "Button");
  t.set_constant("arrow_margin", "OptionButton", 20);
  t.set_constant("arrow_size", "OptionButton", 14);

  t.set_type_variation("TextureButton", "Button");

  // Panels.
  t.set_stylebox("panel", "Panel", flat(kSurface, 22, 0, 0));
  t.set_stylebox("panel", "PanelContainer", flat(kSurface, 22, 24, 24));
  {
    auto s = flat(kSurface, 24, 24, 24);
    s->set_border_width_all(2);
    s->set_border_color(kBorder);
    s->set_shadow_color(Color(0, 0, 0, 0.45f));
    s->set_shadow_size(18);
    s->set_shadow_offset({0, 6});
    t.set_stylebox("panel", "PopupPanel", s);
  }

  // Pop-up menu (the option button's list).
  {
    auto s = flat(kSurface2, 18, 10, 10);
    s->set_shadow_color(Color(0, 0, 0, 0.45f));
    s->set_shadow_size(16);
    s->set_shadow_offset({0, 6});
    t.set_stylebox("panel", "PopupMenu", s);
  }
  t.set_stylebox("hover", "PopupMenu", flat(kAccent, 12, 0, 0));
  text_colors(t, "PopupMenu", kText, kTextDisabled);
  t.set_constant("v_separation", "PopupMenu", 4);
  t.set_constant("item_margin", "PopupMenu", 22);
  t.set_constant("item_height", "PopupMenu", 64);

  // Text fields.
  for (const char* kind : {"LineEdit", "TextEdit"}) {
    auto normal = flat(kSurface2, 14, 18, 14);
    normal->set_border_width_all(2);
    normal->set_border_color(kBorder);
    t.set_stylebox("normal", kind, normal);
    t.set_stylebox("focus", kind, ring(kAccent, 3, 14, 18, 14));
    t.set_stylebox("read_only", kind, flat(kSurface, 14, 18, 14));
    t.set_color("font_color", kind, kText);
    t.set_color("font_selected_color", kind, colors::kWhite);
    t.set_color("font_uneditable_color", kind, kTextDisabled);
    t.set_color("font_readonly_color", kind, kTextDisabled);
    t.set_color("font_placeholder_color", kind, kPlaceholder);
    t.set_color("caret_color", kind, kText);
    t.set_color("selection_color", kind, kAccent.with_alpha(0.55f));
    t.set_color("clear_button_color", kind, kPlaceholder);
    t.set_constant("caret_width", kind, 2);
    t.set_constant("minimum_character_width", kind, 4);
    t.set_constant("line_spacing", kind, 6);
  }

  // Sliders: a thin track, the filled part in the accent colour, a white round grabber.
  for (const char* kind : {"HSlider", "VSlider"}) {
    t.set_stylebox("slider", kind, flat(kSurface2, 6, 6, 6));
    t.set_stylebox("grabber_area", kind, flat(kAccent, 6, 6, 6));
    t.set_stylebox("grabber_area_highlight", kind, flat(kAccentHover, 6, 6, 6));
    t.set_color("grabber_color", kind, colors::kWhite);
    t.set_color("grabber_disabled_color", kind, kPlaceholder);
    t.set_constant("grabber_radius", kind, 18);
    t.set_constant("center_grabber", kind, 0);
  }

  t.set_stylebox("background", "ProgressBar", flat(kSurface2, 12, 0, 0));
  t.set_stylebox("fill", "ProgressBar", flat(kAccent, 12, 0, 0));
  t.set_color("font_color", "ProgressBar", kText);
  t.set_color("font_outline_color", "ProgressBar", colors::kBlack);
  t.set_font_size("font_size", "ProgressBar", 24);
  t.set_constant("outline_size", "ProgressBar", 0);

  t.set_stylebox("panel", "ScrollContainer", empty());
  t.set_stylebox("scroll", "ScrollContainer", flat(colors::kWhite.with_alpha(0.35f), 3, 0, 0));
  t.set_constant("scrollbar_width", "ScrollContainer", 6);
  t.set_constant("scrollbar_margin", "ScrollContainer", 4);

  t.set_stylebox("tab_selected", "TabContainer", flat(kAccent, 14, 20, 10));
  t.set_stylebox("tab_unselected", "TabContainer", flat(kSurface2, 14, 20, 10));
  t.set_stylebox("panel", "TabContainer", flat(kSurface, 18, 16, 16));
  text_colors(t, "TabContainer", kText, kTextDisabled);

  t.set_constant("separation", "BoxContainer", 12);
  t.set_type_variation("HBoxContainer", "BoxContainer");
  t.set_type_variation("VBoxContainer", "BoxContainer");
  t.set_constant("h_separation", "GridContainer", 12);
  t.set_constant("v_separation", "GridContainer", 12);
  t.set_constant("h_separation", "FlowContainer", 12);
  t.set_constant("v_separation", "FlowContainer", 12);
  t.set_type_variation("HFlowContainer", "FlowContainer");
  for (const char* n : {"margin_left", "margin_top", "margin_right", "margin_bottom"})
    t.set_constant(n, "MarginContainer", 0);

  t.set_constant("separation", "SpinBox", 8);
  t._version = 1;
  t._layout_version = 1;
  t._look_versions.fill(0);
  return theme;
}

}  // namespace engine
