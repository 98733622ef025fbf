#pragma once
// One cell of the Sudoku board: a button tinted color_3 (color_4 for a given) that shows a digit
// or up to nine small notes, and four marks: the shade while it is shown pressed
// (background_color), the same-digit mark (icon_color), the error mark (color_1) and the focus
// mark (color_2). The board decides everything; the cell only shows it, and redraws only when
// something it shows changes.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/render/style_box.h"
#include "engine/ui/base_button.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

// The note bits: bit d-1 for digit d.
namespace SudokuValues {
constexpr int NONE = 0;
constexpr int ONE = 1;
constexpr int TWO = 2;
constexpr int THREE = 4;
constexpr int FOUR = 8;
constexpr int FIVE = 16;
constexpr int SIX = 32;
constexpr int SEVEN = 64;
constexpr int EIGHT = 128;
constexpr int NINE = 256;
constexpr int ALL = 511;
constexpr int bit_of(int digit) {
  return digit >= 1 && digit <= 9 ? 1 << (digit - 1) : NONE;
}
}  // namespace SudokuValues

class SudokuCell : public engine::BaseButton, public PaletteReceiver {
 public:
  static constexpr float SIZE = 70;
  static constexpr int DIGIT_FONT_SIZE = 44;
  static constexpr int NOTE_FONT_SIZE = 18;

  explicit SudokuCell(std::string name = "SudokuCell");

  int row = 0;
  int col = 0;
  int solution = 0;

  // A given shows its solution digit and takes no entry or note.
  void set_solution_mode(bool given);
  bool is_solution_mode() const { return _given; }
  // 0 to 9 (0 shows nothing); ignored on a given.
  void set_value(int value);
  int get_value() const { return _value; }
  // 0 to 511; ignored on a given.
  void set_note(int note);
  int get_note() const { return _note; }
  // The digit shown, or "" (tests and scenarios read it).
  std::string get_text() const { return _value > 0 ? std::string(1, char('0' + _value)) : ""; }

  // The shade: the board shows the focused cell and its row, column and box pressed.
  void set_shaded(bool shaded);
  bool is_shaded() const { return _shaded; }
  void set_hint_visible(bool visible);
  bool is_hint_visible() const { return _hint; }
  void set_error_visible(bool visible);
  bool is_error_visible() const { return _error; }
  void set_focus_visible(bool visible);
  bool is_focus_visible() const { return _focus; }

  // Not a given, no solution, no digit, no notes, no shade and no marks.
  void reset();

  engine::Color get_tint() const { return _given ? _given_tint : _tint; }
  engine::Color get_text_color() const { return _given ? _given_text : _text; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  void _set(bool& field, bool on);

  bool _given = false;
  int _value = 0;
  int _note = 0;
  bool _shaded = false;
  bool _hint = false;
  bool _error = false;
  bool _focus = false;
  engine::Color _tint, _given_tint, _text, _given_text, _shade, _hint_color, _error_color,
      _focus_color;
  engine::Ref<engine::StyleBoxFlat> _box;
  engine::Ref<engine::StyleBoxFlat> _ring;
};

}  // namespace app
