/*
 * Edits one line of text with a caret, a selection and input method composition. The text is held
 * as code points in _chars, which columns index, and as UTF-8 in _text, which signals and drawing
 * use; after _chars changes, _rebuild_utf8() must run to bring _text, the cached advances, the
 * caret and the scroll back in line. Touches, keys and committed text enter through _gui_input()
 * and end in the edit methods, which report through text_changed. Setters from code change the
 * text without that signal. Hit testing and drawing work out the same text start, so a touch lands
 * on the character seen there.
 */
#include "engine/ui/line_edit.h"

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

// The caret flips once per period, so a full on and off cycle takes 1.06.
constexpr double kBlinkPeriod = 0.53;

std::string to_utf8(const std::u32string& s, size_t from = 0, size_t to = std::u32string::npos) {
  std::string out;
  // Columns run from `from` up to but not including `to`; the clamp lets the default stand for the
  // end of the text.
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) utf8_append(s[i], out);
  return out;
}

// Text from outside (typing, the clipboard) as one line of printable characters.
std::u32string clean_line(std::string_view utf8) {
  std::u32string cps;
  utf8_decode(utf8, cps);
  std::u32string out;
  out.reserve(cps.size());
  for (char32_t c : cps) {
    // Line breaks and tabs turn into spaces so that pasted words stay apart, while other control
    // characters are dropped. A carriage return followed by a newline gives two spaces.
    if (c == U'\n' || c == U'\r' || c == U'\t') {
      out.push_back(U' ');
    } else if (c >= 0x20 && c != 0x7f) {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
  set_focus_mode(kFocusAll);
}

LineEdit::~LineEdit() = default;

// ---- text ----------------------------------------------------------------------------------

void LineEdit::_rebuild_utf8() {
  _text = to_utf8(_chars);
  // Must be set before _keep_caret_visible(), which measures the text and would otherwise use the
  // old advances. The clamps come first too, because the text may have become shorter than the
  // caret or selection columns.
  _adv_dirty = true;
  _caret = std::clamp(_caret, 0, int(_chars.size()));
  _sel_from = std::clamp(_sel_from, 0, int(_chars.size()));
  _sel_to = std::clamp(_sel_to, 0, int(_chars.size()));
  _keep_caret_visible();
  _reset_blink();
  queue_redraw();
}

void LineEdit::set_text(std::string text) {
  std::u32string cps = clean_line(text);
  // The limit counts code points after cleaning, and 0 means no limit. What is cut off here is not
  // reported through text_change_rejected.
  if (_max_length > 0 && int(cps.size()) > _max_length) cps.resize(size_t(_max_length));
  _chars = std::move(cps);
  _caret = int(_chars.size());
  _sel_from = _sel_to = 0;
  _rebuild_utf8();
}

void LineEdit::_changed_by_user() {
  // Runs before the signal so that listeners receive the new text and find the caret already in
  // range.
  _rebuild_utf8();
  text_changed.emit(_text);
}

void LineEdit::set_placeholder(std::string text) {
  _placeholder = std::move(text);
  queue_redraw();
}

void LineEdit::set_max_length(int length) {
  _max_length = std::max(0, length);
  // Shortens the existing text at once, as insert_text_at_caret() relies on the text not being
  // over the limit.
  if (_max_length > 0 && int(_chars.size()) > _max_length) {
    _chars.resize(size_t(_max_length));
    _rebuild_utf8();
  }
}

void LineEdit::set_editable(bool on) {
  _editable = on;
  // Drops a composition in progress, which could no longer be committed.
  if (!on) _ime.clear();
  queue_redraw();
}

void LineEdit::set_secret(bool on) {
  _secret = on;
  // The mask character has its own width, so the cached advances no longer fit.
  _adv_dirty = true;
  queue_redraw();
}

void LineEdit::set_secret_character(std::string utf8_char) {
  std::u32string cps;
  utf8_decode(utf8_char, cps);
  // Just the first code point is used, and an empty string keeps the old mask, because measuring
  // and drawing read _secret_char[0].
  if (!cps.empty()) _secret_char = cps.substr(0, 1);
  _adv_dirty = true;
  queue_redraw();
}

void LineEdit::set_alignment(HorizontalAlignment a) {
  _align = a;
  queue_redraw();
}

// ---- caret and selection -------------------------------------------------------------------

void LineEdit::set_caret_column(int column) {
  // Clamping here lets key handling pass one column too few or too many at the ends. The selection
  // is left alone, so callers adjust it afterwards.
  _caret = std::clamp(column, 0, int(_chars.size()));
  _keep_caret_visible();
  _reset_blink();
  queue_redraw();
}

void LineEdit::select(int from, int to) {
  const int n = int(_chars.size());
  // A negative end means the end of the text: select(3, -1) on five characters covers columns 3 to
  // 5. The ends may come in reverse order, and the caret goes to the second one.
  if (to < 0) to = n;
  _sel_from = std::clamp(from, 0, n);
  _sel_to = std::clamp(to, 0, n);
  _caret = _sel_to;
  queue_redraw();
}

void LineEdit::deselect() {
  _sel_from = _sel_to = _caret;
  queue_redraw();
}

std::string LineEdit::get_selected_text() const {
  return to_utf8(_chars, size_t(get_selection_from_column()), size_t(get_selection_to_column()));
}

// ---- edits ---------------------------------------------------------------------------------

void LineEdit::delete_selection() {
  if (!has_selection() || !_editable) return;
  // Both ends are read before the selection is collapsed, since the erase needs them.
  const int a = get_selection_from_column(), b = get_selection_to_column();
  _chars.erase(size_t(a), size_t(b - a));
  _caret = a;
  _sel_from = _sel_to = a;
  _changed_by_user();
}

void LineEdit::insert_text_at_caret(std::string_view utf8) {
  if (!_editable) return;
  std::u32string add = clean_line(utf8);
  if (add.empty()) return;
  // The selection goes before the room is counted, so the space it frees can be used. With a limit
  // of 10, a full text and 4 characters selected, inserting 6 puts in 4 and rejects the last 2.
  if (has_selection()) {
    const int a = get_selection_from_column(), b = get_selection_to_column();
    _chars.erase(size_t(a), size_t(b - a));
    _caret = a;
    _sel_from = _sel_to = a;
  }
  if (_max_length > 0) {
    const int room = _max_length - int(_chars.size());
    // With the text kept within the limit, removing a selection leaves room, so this return is
    // reached when nothing was erased and _text still matches _chars.
    if (room <= 0) {
      text_change_rejected.emit(to_utf8(add));
      return;
    }
    if (int(add.size()) > room) {
      // The part that does not fit is reported first; text_changed follows once the rest is in.
      text_change_rejected.emit(to_utf8(add, size_t(room)));
      add.resize(size_t(room));
    }
  }
  _chars.insert(size_t(_caret), add);
  _caret += int(add.size());
  _sel_from = _sel_to = _caret;
  _changed_by_user();
}

void LineEdit::delete_char_at_caret(bool backwards) {
  if (!_editable) return;
  if (has_selection()) {
    // With a selection, both delete keys remove it whole and no neighbouring character.
    delete_selection();
    return;
  }
  if (backwards) {
    // At either end of the text there is nothing to remove, so the call returns without emitting
    // text_changed.
    if (_caret == 0) return;
    _chars.erase(size_t(_caret - 1), 1);
    --_caret;
  } else {
    if (_caret >= int(_chars.size())) return;
    _chars.erase(size_t(_caret), 1);
  }
  _sel_from = _sel_to = _caret;
  _changed_by_user();
}

void LineEdit::copy_selection() const {
  // A secret is never copied out.
  if (has_selection() && !_secret) OS::get().set_clipboard(get_selected_text());
}

void LineEdit::cut_selection() {
  // A secret is refused outright: copy_selection() would copy nothing and the deletion would then
  // lose the text.
  if (!has_selection() || !_editable || _secret) return;
  copy_selection();
  delete_selection();
}

void LineEdit::paste_from_clipboard() {
  if (!_editable) return;
  insert_text_at_caret(OS::get().get_clipboard());
}

// ---- measuring -----------------------------------------------------------------------------

void LineEdit::_measure() const {
  auto font = get_theme_font("font");
  const int size = get_theme_font_size("font_size");
  // The advances are kept until the text, the mask, the font or the size changes. A theme change
  // needs no notice, as the font and size are compared on each call.
  if (!_adv_dirty && font.get() == _adv_font && size == _adv_size) return;
  _adv_font = font.get();
  _adv_size = size;
  _adv_dirty = false;
  _adv.resize(_chars.size());
  // Each character is measured alone, and without a font its width is 0. In secret mode the mask's
  // width is used, so columns line up with what _draw() shows.
  for (size_t i = 0; i < _chars.size(); ++i)
    _adv[i] = font ? font->get_char_advance(_secret ? _secret_char[0] : _chars[i], size) : 0;
}

Rect2 LineEdit::_content_rect() const {
  Rect2 r{{}, get_size()};
  if (StyleBox* s = get_theme_stylebox("normal")) r = s->get_content_rect(r);
  return r;
}

float LineEdit::_x_of(int column) const {
  _measure();
  float x = 0;
  // Columns past the end give the full text width.
  for (int i = 0; i < column && i < int(_adv.size()); ++i) x += _adv[size_t(i)];
  return x;
}

int LineEdit::_column_at(float local_x) const {
  _measure();
  const Rect2 r = _content_rect();
  float total = _x_of(int(_chars.size()));
  // Must match the start computed in _draw(), or touches would pick the wrong column. Alignment
  // applies while the text is narrower than the field; otherwise the scroll decides.
  float start = r.position.x - _scroll;
  if (_align == HorizontalAlignment::kCenter && total < r.size.x)
    start = r.position.x + std::floor((r.size.x - total) * 0.5f);
  else if (_align == HorizontalAlignment::kRight && total < r.size.x)
    start = r.end().x - total;
  float x = start;
  for (int i = 0; i < int(_adv.size()); ++i) {
    // The middle of a character is the border between its two sides. With characters 10 wide
    // starting at 0, a touch at 14 gives column 1 and one at 16 gives column 2.
    if (local_x < x + _adv[size_t(i)] * 0.5f) return i;
    x += _adv[size_t(i)];
  }
  return int(_chars.size());
}

void LineEdit::_keep_caret_visible() {
  const Rect2 r = _content_rect();
  // Without any width there is nothing to scroll within, so the old scroll is left as it is.
  if (r.size.x <= 0) return;
  const float total = _x_of(int(_chars.size()));
  if (total <= r.size.x) {
    _scroll = 0;
    return;
  }
  const float cx = _x_of(_caret);
  // Two units at the right edge are reserved for the caret. In a field 100 wide with the caret at
  // the end of a text 150 wide, the scroll becomes 52, which is also the upper bound of the clamp
  // below.
  if (cx - _scroll > r.size.x - 2) _scroll = cx - r.size.x + 2;
  if (cx - _scroll < 0) _scroll = cx;
  _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, total - r.size.x + 2));
}

Vector2 LineEdit::get_minimum_size() const {
  Vector2 m;
  auto font = get_theme_font("font");
  const int size = get_theme_font_size("font_size");
  if (font) {
    m.y = font->get_height(size);
    // The width comes from a theme count of 'M' widths and not from the text, so typing does not
    // resize the field.
    m.x = font->get_char_advance(U'M', size) * float(get_theme_constant("minimum_character_width"));
  }
  if (StyleBox* s = get_theme_stylebox("normal")) m += s->get_minimum_size();
  return m;
}

// ---- focus, blink, input method ------------------------------------------------------------

void LineEdit::_reset_blink() {
  // Starts a full period with the caret shown, so it stays visible while the user types or moves
  // it.
  _blink = 0;
  _caret_on = true;
}

void LineEdit::_update_ime_rect() {
  if (!has_focus()) return;
  if (InputDispatcher* d = InputDispatcher::of(get_tree())) {
    if (!_editable) return;
    Rect2 r = _content_rect();
    // The scroll is subtracted to get the caret's place on screen, and the point is converted to
    // viewport coordinates for the dispatcher.
    Vector2 p = local_to_viewport({r.position.x + _x_of(_caret) - _scroll, r.position.y});
    d->start_text_input(Rect2(p, {2, r.size.y}));
  }
}

void LineEdit::_focus_changed(bool has) {
  _reset_blink();
  // A composition belongs to one period of focus, so it is dropped both on gaining and on losing
  // it.
  _ime.clear();
  if (has) {
    if (_select_all_on_focus) select_all();
    _update_ime_rect();
  } else {
    deselect();
    if (InputDispatcher* d = InputDispatcher::of(get_tree())) d->stop_text_input();
  }
  queue_redraw();
}

void LineEdit::_process(double delta) {
  if (!has_focus()) return;
  _blink += delta;
  if (_blink >= kBlinkPeriod) {
    // Keeps the remainder so the rhythm does not drift. A long frame still flips the caret just
    // once: a delta of 1.2 from zero leaves 0.14.
    _blink = std::fmod(_blink, kBlinkPeriod);
    _caret_on = !_caret_on;
    queue_redraw();
  }
}

// ---- input ---------------------------------------------------------------------------------

bool LineEdit::_handle_key(const InputEventKey& k) {
  if (!k.pressed) return false;
  const bool shift = k.modifiers.shift;
  const bool ctrl = k.modifiers.ctrl || k.modifiers.meta;
  auto move = [&](int to) {
    const int before = _caret;
    set_caret_column(to);
    if (shift) {
      // A new selection is anchored where the caret stood before the move, and later moves with
      // shift shift only its other end. From column 2, two presses of shift and right select 2 to
      // 4.
      if (!has_selection()) _sel_from = before;
      _sel_to = _caret;
    } else {
      _sel_from = _sel_to = _caret;
    }
    queue_redraw();
  };
  switch (k.keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Repeats from a held key are consumed without submitting, so one press submits once.
      if (k.echo) return true;
      text_submitted.emit(_text);
      return true;
    case SDLK_LEFT:
      // Without shift, an existing selection collapses to its edge on that side and the caret does
      // not move a further column.
      move(!shift && has_selection() ? get_selection_from_column() : _caret - 1);
      return true;
    case SDLK_RIGHT:
      move(!shift && has_selection() ? get_selection_to_column() : _caret + 1);
      return true;
    case SDLK_HOME:
      move(0);
      return true;
    case SDLK_END:
      move(int(_chars.size()));
      return true;
    case SDLK_BACKSPACE:
      delete_char_at_caret(true);
      return true;
    case SDLK_DELETE:
      delete_char_at_caret(false);
      return true;
    default:
      break;
  }
  // Reached by keys not handled above, so the arrows and delete keys act the same with ctrl held.
  // Keys that fall through return false and are not accepted, and typed characters arrive
  // separately as InputEventText.
  if (ctrl) {
    switch (k.keycode) {
      case SDLK_a:
        select_all();
        return true;
      case SDLK_c:
        copy_selection();
        return true;
      case SDLK_x:
        cut_selection();
        return true;
      case SDLK_v:
        paste_from_clipboard();
        return true;
      default:
        break;
    }
  }
  return false;
}

void LineEdit::_gui_input(InputEvent& event) {
  // Touches and drags are handled before the focus check below, so a press places the caret even
  // in a field that does not have the focus yet.
  if (auto* t = event.as<InputEventScreenTouch>()) {
    accept_event();
    if (t->pressed) {
      set_caret_column(_column_at(t->position.x));
      _sel_from = _sel_to = _caret;
      _selecting = true;
    } else {
      _selecting = false;
    }
    return;
  }
  if (auto* d = event.as<InputEventScreenDrag>()) {
    accept_event();
    // Ignores drags that did not start with a press in this field. While selecting, the pressed
    // column stays as one end and the other follows the drag.
    if (!_selecting) return;
    set_caret_column(_column_at(d->position.x));
    _sel_to = _caret;
    return;
  }
  if (!has_focus()) return;
  if (auto* k = event.as<InputEventKey>()) {
    // Back first closes the keyboard, as on a phone: the field lets go of the focus and the
    // press goes no further (no page or quit prompt sees it).
    if (k->pressed && !k->echo && (k->keycode == SDLK_ESCAPE || k->keycode == SDLK_AC_BACK)) {
      accept_event();
      release_focus();
      return;
    }
    if (_handle_key(*k)) accept_event();
    return;
  }
  if (auto* txt = event.as<InputEventText>()) {
    accept_event();
    // The committed text replaces the composition, which would otherwise still be drawn beside it.
    _ime.clear();
    insert_text_at_caret(txt->text);
    return;
  }
  if (auto* ed = event.as<InputEventTextEditing>()) {
    accept_event();
    if (!_editable) return;
    _ime = ed->text;
    queue_redraw();
  }
}

// ---- drawing -------------------------------------------------------------------------------

void LineEdit::_draw(Canvas& canvas) {
  const Rect2 box{{}, get_size()};
  const char* style = !_editable ? "read_only" : "normal";
  draw_style_box(canvas, style, box);
  if (has_focus() && _editable) draw_style_box(canvas, "focus", box);
  auto font = get_theme_font("font");
  if (!font) return;
  const int size = get_theme_font_size("font_size");
  const Rect2 r = _content_rect();
  _measure();
  const float total = _x_of(int(_chars.size()));
  float start = r.position.x - _scroll;
  if (_align == HorizontalAlignment::kCenter && total < r.size.x)
    start = r.position.x + std::floor((r.size.x - total) * 0.5f);
  else if (_align == HorizontalAlignment::kRight && total < r.size.x)
    start = r.end().x - total;
  const float line_h = font->get_height(size);
  const float top = r.position.y + std::floor((r.size.y - line_h) * 0.5f);
  const float baseline = top + font->get_ascent(size);

  Canvas::Scope scope(canvas);
  // Scrolled text starts left of the content rect and may run past its right side, so drawing is
  // limited to the control's box.
  canvas.clip_rect(box);
  if (_chars.empty() && _ime.empty()) {
    if (!_placeholder.empty())
      canvas.draw_string(font, {r.position.x, baseline}, displayed_text(_placeholder), size,
                         get_theme_color("font_placeholder_color"), _align, r.size.x);
  } else {
    // Painted before the text so that the characters stay readable on top of it.
    if (has_selection()) {
      float a = start + _x_of(get_selection_from_column());
      float b = start + _x_of(get_selection_to_column());
      canvas.draw_rect(Rect2(a, top, b - a, line_h), get_theme_color("selection_color"));
    }
    std::string shown;
    if (_secret) {
      // One mask character per code point keeps the caret and selection positions valid for the
      // masked text.
      for (size_t i = 0; i < _chars.size(); ++i) utf8_append(_secret_char[0], shown);
    }
    const std::string& text = _secret ? shown : _text;
    const Color color = get_theme_color(_editable ? "font_color" : "font_uneditable_color");
    if (_ime.empty()) {
      canvas.draw_string(font, {start, baseline}, text, size, color);
    } else {
      // The composition sits at the caret, underlined, between the two halves of the text.
      std::string before = _secret ? std::string() : to_utf8(_chars, 0, size_t(_caret));
      std::string after = _secret ? std::string() : to_utf8(_chars, size_t(_caret));
      const float cx = start + _x_of(_caret);
      const float ime_w = font->get_string_size(_ime, size).x;
      canvas.draw_string(font, {start, baseline}, before, size, color);
      canvas.draw_string(font, {cx, baseline}, _ime, size, color);
      canvas.draw_line({cx, baseline + 3}, {cx + ime_w, baseline + 3}, color, 2);
      canvas.draw_string(font, {cx + ime_w, baseline}, after, size, color);
    }
  }
  if (has_focus() && _editable && _caret_on) {
    float cx = std::floor(start + _x_of(_caret));
    // The composition is not part of _chars, so its width is added to put the caret behind it.
    if (!_ime.empty()) cx += font->get_string_size(_ime, size).x;
    const float w = float(std::max(1, get_theme_constant("caret_width")));
    canvas.draw_rect(Rect2(cx, top, w, line_h), get_theme_color("caret_color"));
  }
}

}  // namespace engine
