#pragma once
// The look of the controls: style boxes, colours, constants, fonts, font sizes and icons, each
// by (name, kind), e.g. ("normal", "Button") or ("font_color", "Label"). One theme is shared
// by the whole interface and is read whenever a control draws, so editing it in place (the
// palette service does) restyles every plain control at once. A kind may name a base kind
// ("CheckBox" -> "Button") that lookups fall back to.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

class StyleBox;
class Font;
class Texture;
class LabelSettings;

class Theme : public RefCounted {
 public:
  // The shared theme of the interface, created with the default look on first use.
  static const Ref<Theme>& get_default();
  static void set_default(Ref<Theme> theme);
  // A new theme with the default look: dark surfaces, rounded blue buttons, 28-unit text.
  static Ref<Theme> make_default();

  // ---- items ---------------------------------------------------------------------------
  void set_stylebox(std::string_view name, std::string_view kind, Ref<StyleBox> style);
  // nullptr when the theme has none (bases are not searched; see find_*).
  StyleBox* get_stylebox(std::string_view name, std::string_view kind) const;
  Ref<StyleBox> get_stylebox_ref(std::string_view name, std::string_view kind) const;
  bool has_stylebox(std::string_view name, std::string_view kind) const;

  void set_color(std::string_view name, std::string_view kind, Color c);
  // Black when missing.
  Color get_color(std::string_view name, std::string_view kind) const;
  bool has_color(std::string_view name, std::string_view kind) const;

  void set_constant(std::string_view name, std::string_view kind, int value);
  int get_constant(std::string_view name, std::string_view kind) const;
  bool has_constant(std::string_view name, std::string_view kind) const;

  void set_font_size(std::string_view name, std::string_view kind, int size);
  int get_font_size(std::string_view name, std::string_view kind) const;
  bool has_font_size(std::string_view name, std::string_view kind) const;

  void set_font(std::string_view name, std::string_view kind, Ref<Font> font);
  Ref<Font> get_font(std::string_view name, std::string_view kind) const;
  bool has_font(std::string_view name, std::string_view kind) const;

  void set_icon(std::string_view name, std::string_view kind, Ref<Texture> icon);
  Ref<Texture> get_icon(std::string_view name, std::string_view kind) const;
  bool has_icon(std::string_view name, std::string_view kind) const;

  // Lookups that walk the kind's bases; nullptr when none has the item.
  StyleBox* find_stylebox(std::string_view name, std::string_view kind) const;
  const Ref<StyleBox>* find_stylebox_ref(std::string_view name, std::string_view kind) const;
  const Color* find_color(std::string_view name, std::string_view kind) const;
  const int* find_constant(std::string_view name, std::string_view kind) const;
  const int* find_font_size(std::string_view name, std::string_view kind) const;
  const Ref<Font>* find_font(std::string_view name, std::string_view kind) const;
  const Ref<Texture>* find_icon(std::string_view name, std::string_view kind) const;

  // ---- kinds ---------------------------------------------------------------------------
  void set_type_variation(std::string_view kind, std::string_view base);
  // Empty when the kind has no base.
  std::string_view get_type_variation_base(std::string_view kind) const;
  std::vector<std::string> get_type_list() const;
  std::vector<std::string> get_stylebox_list(std::string_view kind) const;
  std::vector<std::string> get_color_list(std::string_view kind) const;
  std::vector<std::string> get_constant_list(std::string_view kind) const;
  std::vector<std::string> get_font_size_list(std::string_view kind) const;

  // ---- defaults and shared text styles -------------------------------------------------
  // Null font: the system font of the current locale.
  void set_default_font(Ref<Font> font);
  const Ref<Font>& get_default_font() const { return _default_font; }
  void set_default_font_size(int size);
  int get_default_font_size() const { return _default_font_size; }

  void set_label_settings(std::string_view name, Ref<LabelSettings> settings);
  Ref<LabelSettings> get_label_settings(std::string_view name) const;
  // In name order.
  std::vector<Ref<LabelSettings>> get_label_settings_list() const;

  // ---- change tracking -----------------------------------------------------------------
  // Bumped by every setter and by emit_changed(); controls compare it to know that what they
  // drew or measured is stale.
  uint64_t get_version() const { return _version; }
  // Bumped by every change but those of colours alone: what controls measured is stale only
  // when it moves (a colour edit needs a redraw, not a layout).
  uint64_t get_layout_version() const { return _layout_version; }
  // Call after editing a style box of the theme in place.
  void emit_changed();
  // The same after editing only colours of style boxes in place (their margins unchanged).
  void emit_colors_changed();
  // The same when only the looks whose look_bit() is in `bits` changed colour: controls that
  // read none of them need no redraw.
  void emit_colors_changed(uint64_t bits);
  // One bit standing for a style box or theme colour (by address): controls record the bits of
  // what they read, so a colour edit redraws only the controls that may show it. Bits are
  // shared by many looks; a shared bit costs a redraw, never a stale picture.
  static uint64_t look_bit(const void* look);
  // The looks that changed colour after `version` (a get_version() value): every bit when the
  // layout changed since, or when `version` is older than what is kept.
  uint64_t get_look_changes_since(uint64_t version) const;
  Signal<> changed;

 private:
  template <typename V>
  using Map = std::map<std::string, V, std::less<>>;
  struct Type {
    Map<Ref<StyleBox>> styleboxes;
    Map<Color> colors;
    Map<int> constants;
    Map<int> font_sizes;
    Map<Ref<Font>> fonts;
    Map<Ref<Texture>> icons;
    std::string base;
  };
  const Type* _type(std::string_view kind) const;
  Type& _type_mut(std::string_view kind);
  template <typename V, typename Member>
  const V* _find(std::string_view name, std::string_view kind, Member member) const;

  Map<Type> _types;
  Map<Ref<LabelSettings>> _label_settings;
  Ref<Font> _default_font;
  int _default_font_size = 28;
  uint64_t _version = 1;
  uint64_t _layout_version = 1;
  // Per look bit, the version of its last colour change.
  std::array<uint64_t, 64> _look_versions{};
};

}  // namespace engine
