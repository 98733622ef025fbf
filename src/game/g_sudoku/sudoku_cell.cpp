/*
 * Holds what one Sudoku cell shows and paints it in layers: tint, shade, mark rings, then a digit
 * or the notes. Setters store the state and ask for a redraw only on a real change; whether a
 * digit is right or clashes is decided by the caller. A given refuses new values and notes until
 * reset or set_solution_mode(false) releases it.
 */
#include "game/g_sudoku/sudoku_cell.h"

#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

constexpr float kCorner = 10;

const engine::Ref<engine::Font>& cell_font() {
  // Looked up once, on first use, and shared by all cells. It may be null, in which case _draw
  // stops after the rings.
  static engine::Ref<engine::Font> font = engine::Font::get_system_font("zh_CN", true);
  return font;
}

engine::Color mean(engine::Color a, engine::Color b) {
  return a.lerp(b, 0.5f);
}

engine::Color with_alpha(engine::Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

SudokuCell::SudokuCell(std::string name) : BaseButton(std::move(name)) {
  set_play_click(false);
  set_size({SIZE, SIZE});
  set_custom_minimum_size({SIZE, SIZE});
  _box = engine::make_ref<engine::StyleBoxFlat>();
  _box->set_corner_radius_all(kCorner);
  _box->set_anti_aliased(true);
  _ring = engine::make_ref<engine::StyleBoxFlat>();
  _ring->set_corner_radius_all(kCorner);
  _ring->set_draw_center(false);
  _ring->set_anti_aliased(true);
  // Gives the cell usable colours from a default palette until another one is applied.
  apply_palette(engine::make_ref<Palette>());
}

void SudokuCell::_set(bool& field, bool on) {
  if (field == on) return;
  field = on;
  queue_redraw();
}

void SudokuCell::set_solution_mode(bool given) {
  if (given) {
    _given = true;
    // Copies the solution as it is now, so solution must be assigned beforehand.
    _value = solution;
    _note = 0;
  } else {
    _given = false;
    _value = 0;
  }
  queue_redraw();
}

void SudokuCell::set_value(int value) {
  if (_given || value < 0 || value > 9 || value == _value) return;
  _value = value;
  queue_redraw();
}

void SudokuCell::set_note(int note) {
  if (_given || note < 0 || note > SudokuValues::ALL || note == _note) return;
  _note = note;
  queue_redraw();
}

void SudokuCell::set_shaded(bool shaded) {
  _set(_shaded, shaded);
}
void SudokuCell::set_hint_visible(bool visible) {
  _set(_hint, visible);
}
void SudokuCell::set_error_visible(bool visible) {
  _set(_error, visible);
}
void SudokuCell::set_focus_visible(bool visible) {
  _set(_focus, visible);
}

// Also zeroes solution, so the caller assigns it after this call, not before. Clearing _given lets
// set_value and set_note work again.
void SudokuCell::reset() {
  _given = false;
  solution = 0;
  _value = 0;
  _note = 0;
  _shaded = _hint = _error = _focus = false;
  queue_redraw();
}

void SudokuCell::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _tint = palette->color_3;
  _given_tint = palette->color_4;
  _text = palette->icon_color;
  _given_text = mean(palette->icon_color, palette->color_4);
  _shade = with_alpha(palette->background_color, 0.45f);
  _hint_color = palette->icon_color;
  _error_color = palette->color_1;
  _focus_color = palette->color_2;
  queue_redraw();
}

void SudokuCell::_draw(engine::Canvas& canvas) {
  const engine::Rect2 rect({}, get_size());
  _box->set_bg_color(get_tint());
  canvas.draw_style_box(*_box, rect);
  if (_shaded) {
    _box->set_bg_color(_shade);
    canvas.draw_style_box(*_box, rect);
  }
  // The marks as rings, from the edge inwards: focus, error, same digit.
  auto ring = [&](engine::Color color, float inset, float width) {
    _ring->set_border_color(color);
    _ring->set_border_width_all(width);
    // The radius shrinks with the inset so that nested corners stay parallel: 10 at the edge, 5 at
    // inset 5, 0 at inset 10.
    _ring->set_corner_radius_all(kCorner - inset);
    canvas.draw_style_box(*_ring, engine::Rect2(inset, inset, SIZE - 2 * inset, SIZE - 2 * inset));
  };
  if (_focus) ring(_focus_color, 0, 5);
  // Each ring makes room for the ones outside it. With all three shown, focus covers 0 to 5, error
  // 5 to 10 and same digit 10 to 13; alone, the last sits at 2.
  if (_error) ring(_error_color, _focus ? 5 : 0, 5);
  if (_hint) ring(with_alpha(_hint_color, 0.85f), _focus || _error ? 10 : 2, 3);
  const auto& font = cell_font();
  if (!font) return;
  const engine::Color text = get_text_color();
  if (_value > 0) {
    // Centres the text by its metrics: in a height of 60, ascent 30 and descent 10 give a baseline
    // of 40, so the text spans 10 to 50.
    const float baseline =
        (SIZE + font->get_ascent(DIGIT_FONT_SIZE) - font->get_descent(DIGIT_FONT_SIZE)) / 2;
    const char digit[2] = {char('0' + _value), 0};
    canvas.draw_string(font, {0, baseline}, digit, DIGIT_FONT_SIZE, text,
                       engine::HorizontalAlignment::kCenter, SIZE);
    return;
  }
  if (_note == 0) return;
  // Note i sits in the i-th of nine small squares, row by row.
  const float third = SIZE / 3;
  const float ascent = font->get_ascent(NOTE_FONT_SIZE),
              descent = font->get_descent(NOTE_FONT_SIZE);
  for (int i = 0; i < 9; ++i) {
    // Bit i stands for digit i + 1: a note of 16 has only bit 4 set and draws a 5 in column 1, row
    // 1, the middle square.
    if (!(_note & (1 << i))) continue;
    const float x = third * float(i % 3);
    const float y = third * float(i / 3) + (third + ascent - descent) / 2;
    const char digit[2] = {char('1' + i), 0};
    canvas.draw_string(font, {x, y}, digit, NOTE_FONT_SIZE, text,
                       engine::HorizontalAlignment::kCenter, third);
  }
}

}  // namespace app
