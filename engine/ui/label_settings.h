#pragma once
// A text style that many labels share: changing it restyles all of them (the palette service
// recolours the shared styles in place).
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

class Font;

class LabelSettings : public RefCounted {
 public:
  // Null: the theme's font.
  void set_font(Ref<Font> font) {
    _font = std::move(font);
    emit_changed();
  }
  const Ref<Font>& get_font() const { return _font; }
  void set_font_size(int size) { _set(_font_size, size); }
  int get_font_size() const { return _font_size; }
  void set_font_color(Color c) { _set(_font_color, c); }
  Color get_font_color() const { return _font_color; }
  void set_outline_size(int size) { _set(_outline_size, size); }
  int get_outline_size() const { return _outline_size; }
  void set_outline_color(Color c) { _set(_outline_color, c); }
  Color get_outline_color() const { return _outline_color; }
  // Extra space between lines, in units.
  void set_line_spacing(float s) { _set(_line_spacing, s); }
  float get_line_spacing() const { return _line_spacing; }
  void set_shadow_size(int size) { _set(_shadow_size, size); }
  int get_shadow_size() const { return _shadow_size; }
  void set_shadow_color(Color c) { _set(_shadow_color, c); }
  Color get_shadow_color() const { return _shadow_color; }
  void set_shadow_offset(Vector2 o) { _set(_shadow_offset, o); }
  Vector2 get_shadow_offset() const { return _shadow_offset; }

  // Bumped on every change; labels compare it to know when to lay out again.
  uint64_t get_version() const { return _version; }
  void emit_changed() {
    ++_version;
    changed.emit();
  }
  Signal<> changed;

 private:
  template <typename T>
  void _set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    emit_changed();
  }

  Ref<Font> _font;
  int _font_size = 28;
  Color _font_color = colors::kWhite;
  int _outline_size = 0;
  Color _outline_color = colors::kBlack;
  float _line_spacing = 0;
  int _shadow_size = 0;
  Color _shadow_color{0, 0, 0, 0};
  Vector2 _shadow_offset{1, 1};
  uint64_t _version = 1;
};

}  // namespace engine
