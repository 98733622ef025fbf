#include "engine/ui/text_edit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input_dispatcher.h"
#include "engine/input/input_event.h"
#include "engine/os/os.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"
#include "engine/ui/label.h"

namespace engine {

namespace {
std::string to_utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) utf8_append(c, out);
  return out;
}
}  // namespace

TextEdit::TextEdit(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
  set_focus_mode(kFocusAll);
}

void TextEdit::_rebuild() {
  _text.clear();
  for (size_t i = 0; i < _lines.size(); ++i) {
    if (i) _text.push_back('\n');
    for (char32_t c : _lines[i]) utf8_append(c, _text);
  }
  queue_redraw();
}

void TextEdit::set_text(std::string text) {
  _lines.assign(1, std::u32string());
  _line = _column = 0;
  insert_text_at_caret(text);
  _line = _column = 0;
  _scroll = 0;
}

void TextEdit::set_placeholder(std::string text) {
  _placeholder = std::move(text);
  queue_redraw();
}

void TextEdit::set_editable(bool on) {
  _editable = on;
  queue_redraw();
}

int TextEdit::get_line_count() const {
  return int(_lines.size());
}

std::string TextEdit::get_line(int line) const {
  return line >= 0 && line < int(_lines.size()) ? to_utf8(_lines[size_t(line)]) : std::string();
}

void TextEdit::set_caret(int line, int column) {
  _line = std::clamp(line, 0, int(_lines.size()) - 1);
  _column = std::clamp(column, 0, int(_lines[size_t(_line)].size()));
  _keep_caret_visible();
  queue_redraw();
}

void TextEdit::insert_text_at_caret(std::string_view utf8) {
  std::u32string cps;
  utf8_decode(utf8, cps);
  for (char32_t c : cps) {
    if (c == U'\r') continue;
    auto& line = _lines[size_t(_line)];
    if (c == U'\n') {
      std::u32string rest = line.substr(size_t(_column));
      line.resize(size_t(_column));
      _lines.insert(_lines.begin() + _line + 1, std::move(rest));
      ++_line;
      _column = 0;
    } else if (c >= 0x20 || c == U'\t') {
      line.insert(size_t(_column), 1, c == U'\t' ? U' ' : c);
      ++_column;
    }
  }
  _rebuild();
  _keep_caret_visible();
  text_changed.emit();
}

float TextEdit::_line_height() const {
  auto font = get_theme_font("font");
  const int size = get_theme_font_size("font_size");
  return (font ? font->get_height(size) : float(size)) + float(get_theme_constant("line_spacing"));
}

Rect2 TextEdit::_content_rect() const {
  Rect2 r{{}, get_size()};
  if (StyleBox* s = get_theme_stylebox("normal")) r = s->get_content_rect(r);
  return r;
}

void TextEdit::_keep_caret_visible() {
  const Rect2 r = _content_rect();
  const float lh = _line_height();
  const float top = float(_line) * lh;
  if (top < _scroll) _scroll = top;
  if (top + lh > _scroll + r.size.y) _scroll = top + lh - r.size.y;
  _scroll = std::max(0.0f, _scroll);
}

Vector2 TextEdit::get_minimum_size() const {
  Vector2 m{0, _line_height() * 2};
  if (StyleBox* s = get_theme_stylebox("normal")) m += s->get_minimum_size();
  return m;
}

void TextEdit::_focus_changed(bool has) {
  if (InputDispatcher* d = InputDispatcher::of(get_tree())) {
    if (has && _editable)
      d->start_text_input(get_screen_rect());
    else if (!has)
      d->stop_text_input();
  }
  queue_redraw();
}

void TextEdit::_gui_input(InputEvent& event) {
  if (auto* t = event.as<InputEventScreenTouch>()) {
    accept_event();
    if (!t->pressed) return;
    const Rect2 r = _content_rect();
    int line = int(std::floor((t->position.y - r.position.y + _scroll) / _line_height()));
    line = std::clamp(line, 0, int(_lines.size()) - 1);
    auto font = get_theme_font("font");
    const int size = get_theme_font_size("font_size");
    float x = r.position.x;
    int col = 0;
    for (char32_t c : _lines[size_t(line)]) {
      float a = font ? font->get_char_advance(c, size) : 0;
      if (t->position.x < x + a * 0.5f) break;
      x += a;
      ++col;
    }
    set_caret(line, col);
    return;
  }
  if (event.as<InputEventScreenDrag>()) {
    accept_event();
    return;
  }
  if (!has_focus()) return;
  if (auto* txt = event.as<InputEventText>()) {
    accept_event();
    if (_editable) insert_text_at_caret(txt->text);
    return;
  }
  auto* k = event.as<InputEventKey>();
  if (!k || !k->pressed) return;
  auto& line = _lines[size_t(_line)];
  bool handled = true;
  switch (k->keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (_editable) insert_text_at_caret("\n");
      break;
    case SDLK_LEFT:
      if (_column > 0)
        set_caret(_line, _column - 1);
      else if (_line > 0)
        set_caret(_line - 1, int(_lines[size_t(_line - 1)].size()));
      break;
    case SDLK_RIGHT:
      if (_column < int(line.size()))
        set_caret(_line, _column + 1);
      else if (_line + 1 < int(_lines.size()))
        set_caret(_line + 1, 0);
      break;
    case SDLK_UP:
      set_caret(_line - 1, _column);
      break;
    case SDLK_DOWN:
      set_caret(_line + 1, _column);
      break;
    case SDLK_BACKSPACE:
      if (!_editable) break;
      if (_column > 0) {
        line.erase(size_t(_column - 1), 1);
        --_column;
      } else if (_line > 0) {
        _column = int(_lines[size_t(_line - 1)].size());
        _lines[size_t(_line - 1)] += line;
        _lines.erase(_lines.begin() + _line);
        --_line;
      } else {
        break;
      }
      _rebuild();
      text_changed.emit();
      break;
    case SDLK_DELETE:
      if (!_editable) break;
      if (_column < int(line.size())) {
        line.erase(size_t(_column), 1);
      } else if (_line + 1 < int(_lines.size())) {
        line += _lines[size_t(_line + 1)];
        _lines.erase(_lines.begin() + _line + 1);
      } else {
        break;
      }
      _rebuild();
      text_changed.emit();
      break;
    case SDLK_v:
      if ((k->modifiers.ctrl || k->modifiers.meta) && _editable)
        insert_text_at_caret(OS::get().get_clipboard());
      else
        handled = false;
      break;
    default:
      handled = false;
  }
  if (handled) accept_event();
}

void TextEdit::_draw(Canvas& canvas) {
  const Rect2 box{{}, get_size()};
  draw_style_box(canvas, _editable ? "normal" : "read_only", box);
  if (has_focus() && _editable) draw_style_box(canvas, "focus", box);
  auto font = get_theme_font("font");
  if (!font) return;
  const int size = get_theme_font_size("font_size");
  const Rect2 r = _content_rect();
  const float lh = _line_height();
  Canvas::Scope scope(canvas);
  canvas.clip_rect(r.grow(2));
  const Color color = get_theme_color(_editable ? "font_color" : "font_uneditable_color");
  if (_text.empty() && !_placeholder.empty())
    canvas.draw_string(font, {r.position.x, r.position.y + font->get_ascent(size)},
                       displayed_text(_placeholder), size,
                       get_theme_color("font_placeholder_color"));
  for (int i = 0; i < int(_lines.size()); ++i) {
    float y = r.position.y + float(i) * lh - _scroll;
    if (y + lh < r.position.y || y > r.end().y) continue;
    canvas.draw_string(font, {r.position.x, y + font->get_ascent(size)}, to_utf8(_lines[size_t(i)]),
                       size, color);
  }
  if (has_focus() && _editable) {
    float x = r.position.x;
    for (int c = 0; c < _column; ++c)
      x += font->get_char_advance(_lines[size_t(_line)][size_t(c)], size);
    float y = r.position.y + float(_line) * lh - _scroll;
    canvas.draw_rect(Rect2(std::floor(x), y, 2, font->get_height(size)),
                     get_theme_color("caret_color"));
  }
}

}  // namespace engine
