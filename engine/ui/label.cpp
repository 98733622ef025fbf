/*
 * Lays out a string in a given style and draws it inside the control's box. Style setters store
 * their value and request a redraw, a new minimum size or both; _sync() copies the stored values
 * into _layout later, when a measuring or drawing method is about to read it. The string goes
 * another way, through _update_text(), which hands it to _layout. Because wrapped text depends on
 * the width, _size_changed_hook() may ask for a new minimum size after a resize.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "engine/ui/label_settings.h"

namespace engine {

Label::Label(std::string name, std::string text) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterPass);
  set_text(std::move(text));
}

Label::~Label() = default;

void Label::_control_entered() {
  // The locale picks the font too, so every label listens, key or not.
  _text.listen(this, [this] { _theme_changed(); });
  _update_text();
}

void Label::_control_exiting() {
  _text.stop_listening();
}

void Label::set_text(std::string text) {
  if (_text.set_text(std::move(text))) _update_text();
}

void Label::set_auto_translate(bool on) {
  if (_text.set_auto_translate(on)) _update_text();
}

void Label::_update_text() {
  // A false result ends the call, so unchanged text costs neither a new minimum size nor a redraw.
  if (!_text.update(_layout)) return;
  update_minimum_size();
  queue_redraw();
}

void Label::_theme_changed() {
  // The requests below are made even if the string is the same, since a new theme can change the
  // font or spacing alone.
  _update_text();
  update_minimum_size();
  queue_redraw();
}

void Label::set_horizontal_alignment(HorizontalAlignment a) {
  _halign = a;
  queue_redraw();
}

void Label::set_vertical_alignment(VerticalAlignment a) {
  _valign = a;
  queue_redraw();
}

void Label::set_autowrap_mode(AutowrapMode mode) {
  if (mode == _wrap) return;
  _wrap = mode;
  update_minimum_size();
  queue_redraw();
}

void Label::set_clip_text(bool on) {
  if (on == _clip_text) return;
  _clip_text = on;
  set_clip_contents(on);
  update_minimum_size();
}

void Label::set_text_overrun_behavior(OverrunBehavior b) {
  _overrun = b;
  update_minimum_size();
  queue_redraw();
}

void Label::set_max_lines_visible(int lines) {
  _max_lines = lines;
  update_minimum_size();
  queue_redraw();
}

void Label::set_visible_characters(int n) {
  if (n == _visible_chars) return;
  // The count is passed to draw() and not to the layout, so revealing text step by step does not
  // change the minimum size.
  _visible_chars = n;
  queue_redraw();
}

void Label::set_label_settings(std::shared_ptr<LabelSettings> settings) {
  if (settings == _settings) return;
  // Must happen before the pointer is replaced, or the old style would still trigger updates here
  // while other labels keep it alive.
  if (_settings) _settings->changed.disconnect_all(this);
  _settings = std::move(settings);
  if (_settings)
    _settings->changed.connect(this, [this] {
      update_minimum_size();
      queue_redraw();
    });
  update_minimum_size();
  queue_redraw();
}

Rect2 Label::_text_rect() const {
  Rect2 r{{}, get_size()};
  if (StyleBox* s = get_theme_stylebox("normal")) r = s->get_content_rect(r);
  return r;
}

void Label::_sync() const {
  std::shared_ptr<Font> font;
  int size;
  float spacing;
  int outline;
  if (_settings) {
    // A null font or a size of 0 or less falls back to the theme for that value alone; spacing and
    // outline are used as they are, zero included.
    font = _settings->get_font() ? _settings->get_font() : get_theme_font("font");
    size = _settings->get_font_size() > 0 ? _settings->get_font_size()
                                          : get_theme_font_size("font_size");
    spacing = _settings->get_line_spacing();
    outline = _settings->get_outline_size();
  } else {
    font = get_theme_font("font");
    size = get_theme_font_size("font_size");
    spacing = float(get_theme_constant("line_spacing"));
    outline = get_theme_constant("outline_size");
  }
  _layout.set_font(std::move(font), size);
  _layout.set_line_spacing(spacing);
  _layout.set_outline_size(outline);
  _layout.set_autowrap_mode(_wrap);
  _layout.set_horizontal_alignment(_halign);
  _layout.set_vertical_alignment(_valign);
  _layout.set_max_lines(_max_lines);
  _layout.set_overrun_behavior(_overrun);
  Rect2 r = _text_rect();
  // Without wrapping or trimming the text keeps its own width; the box only aligns it.
  _layout.set_box_size({std::max(0.0f, r.size.x), std::max(0.0f, r.size.y)});
}

const TextLayout& Label::get_layout() const {
  _sync();
  return _layout;
}

int Label::get_line_count() const {
  return get_layout().get_line_count();
}

Vector2 Label::get_content_size() const {
  return get_layout().get_size();
}

Vector2 Label::get_minimum_size() const {
  _sync();
  Vector2 m = _layout.get_size();
  const bool wraps = _wrap != AutowrapMode::kOff;
  // Text that may wrap, be clipped or be trimmed asks for no width, so a container can make the
  // label narrower than its text.
  if (wraps || _clip_text || _overrun != OverrunBehavior::kNoTrimming) m.x = 0;
  if (_text.get_shown().empty()) m.y = _layout.get_line_height();
  // Kept without the style box, as _size_changed_hook() compares it with the bare layout height:
  // if two lines took 60 and a narrower box needs 90, the hook asks again.
  if (wraps) _last_wrapped_height = m.y;
  if (StyleBox* s = get_theme_stylebox("normal")) m += s->get_minimum_size();
  return m;
}

void Label::_size_changed_hook() {
  if (_wrap == AutowrapMode::kOff) return;
  // A new width rewraps the text: the height it needs may change.
  _sync();
  if (_layout.get_size().y != _last_wrapped_height) update_minimum_size();
}

void Label::_draw(Canvas& canvas) {
  _sync();
  Rect2 box{{}, get_size()};
  if (StyleBox* s = get_theme_stylebox("normal")) {
    canvas.draw_style_box(*s, box);
    box = s->get_content_rect(box);
  }
  Color color, outline_color, shadow_color;
  Vector2 shadow_offset;
  if (_settings) {
    color = _settings->get_font_color();
    outline_color = _settings->get_outline_color();
    shadow_color = _settings->get_shadow_color();
    shadow_offset = _settings->get_shadow_offset();
  } else {
    color = get_theme_color("font_color");
    outline_color = get_theme_color("font_outline_color");
    shadow_color = get_theme_color("font_shadow_color");
    shadow_offset = {float(get_theme_constant("shadow_offset_x")),
                     float(get_theme_constant("shadow_offset_y"))};
  }
  // Drawn first so the text covers it, with a transparent outline and the same character count as
  // the text.
  if (shadow_color.a > 0)
    _layout.draw(canvas, box.position + shadow_offset, shadow_color, shadow_color.with_alpha(0),
                 _visible_chars);
  _layout.draw(canvas, box.position, color, outline_color, _visible_chars);
}

}  // namespace engine
