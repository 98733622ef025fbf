#pragma once
// The Sudoku board: nine boxes ("Box0" to "Box8", row-major) of nine cells each ("Cell0" to
// "Cell8"), the solution, the givens, the player's digits and notes. It makes a new puzzle on the
// app's worker or restores a saved one, lets the player focus a cell and enter a digit or toggle
// a note, shades the focused cell's row, column and box, marks the cells that show the same
// digit and the entered digits that clash, and reports when every cell holds its solution digit.
// The three marks follow the settings "g_sudoku"/hint_grid, hint_same and hint_error.
//
// Cell k of box b is on row 3*(b/3) + k/3 and column 3*(b%3) + k%3.
#include <array>
#include <bitset>
#include <cstdint>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/io/settings_manager.h"
#include "engine/render/style_box.h"
#include "engine/ui/control.h"
#include "engine/util/random.h"
#include "game/g_sudoku/sudoku_cell.h"
#include "game/g_sudoku/sudoku_generator.h"
#include "game/g_sudoku/sudoku_snapshot.h"
#include "game/mode.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SudokuBoard : public engine::Control, public PaletteReceiver {
 public:
  static constexpr float CELL_GAP = 3;
  static constexpr float BOX_GAP = 8;
  static constexpr float BOX_SIDE = 3 * SudokuCell::SIZE + 2 * CELL_GAP;
  static constexpr float SIDE = 3 * BOX_SIDE + 2 * BOX_GAP;
  using Set = std::bitset<81>;

  SudokuBoard();
  ~SudokuBoard() override;

  // Emitted on the main loop: the share of the generator's walk done, 0 to 1.
  engine::Signal<double> load_progressed;
  engine::Signal<> solved;

  // A new puzzle with up to removal_count blanks: the solution is made at once, the blanks on
  // the app's worker; ends when the givens stand. A new reset, a load or freeing the board
  // cancels the generation (and ends this wait without resuming it).
  engine::Task<> reset_async(int removal_count);
  // Restores a saved game at once, the clash marks included.
  void load(const SudokuSnapshot& snapshot);
  // A generation is under way.
  bool is_generating() const { return !_generation_scope.empty(); }

  void focus(SudokuCell* cell);
  void unfocus();
  // Enters a digit (0 clears) in the focused cell; nothing without one or on a given.
  void set_value(int value);
  // Flips one note bit (SudokuValues) of the focused cell; nothing without one or on a given.
  void toggle_note(int note);
  // Enters the solution digit of a random unsolved cell and leaves it focused; nothing when
  // every cell is solved.
  void hint();
  engine::Ref<SudokuSnapshot> create_snapshot(const engine::Ref<Difficulty>& difficulty,
                                              double time) const;

  SudokuCell* get_cell(int row, int col) const { return _cells[size_t(row * 9 + col)]; }
  SudokuCell* get_focused() const { return _focused; }
  int unsolved_count() const { return int(_unsolved.count()); }
  const Set& unsolved() const { return _unsolved; }
  const Set& digit_set(int digit) const { return _digits[size_t(digit)]; }
  const SudokuGrid& solution() const { return _solution; }
  const SudokuGrid& fixed() const { return _fixed; }
  const SudokuGrid& filled() const { return _filled; }
  const SudokuGrid& notes() const { return _notes; }

  // The source of solutions, worker seeds and hints: its own until it is given the game's stream
  // of the app random source (which must outlive the board).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  // The settings as the board follows them (tests set them directly when no service runs).
  bool hint_grid() const { return _hint_grid; }
  bool hint_same() const { return _hint_same; }
  bool hint_error() const { return _hint_error; }
  void set_hint_grid(bool on);
  void set_hint_same(bool on);
  void set_hint_error(bool on);

  void _ready() override;
  void _exit_tree() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  static engine::Task<> _generate_flow(engine::TaskScope& scope, SudokuBoard* self,
                                       int removal_count);
  static int index_of(const SudokuCell* c) { return c->row * 9 + c->col; }
  void _clear();
  void _show_digit_marks(int digit, bool visible);
  void _shade_lines(const SudokuCell* cell);
  void _unshade_all();
  void _join(int digit, int index) { _digits[size_t(digit)].set(size_t(index)); }
  void _leave(int digit, int index) { _digits[size_t(digit)].reset(size_t(index)); }
  // The error marks of digit d's entered cells.
  void _validate_cells(int digit);
  void _validate_all();
  void _clear_value(SudokuCell* cell);
  void _subscribe(engine::Setting*& setting, uint64_t& id, const char* key, bool& field,
                  void (SudokuBoard::*apply)(bool));

  std::array<SudokuCell*, 81> _cells{};
  SudokuGrid _solution{}, _fixed{}, _filled{}, _notes{};
  SudokuCell* _focused = nullptr;
  Set _shaded, _unsolved;
  std::array<Set, 10> _digits{};
  bool _hint_grid = true, _hint_same = true, _hint_error = true;
  std::array<engine::Setting*, 3> _settings{};
  std::array<uint64_t, 3> _connections{};
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
  // Tells the reports of the generation under way from those of an earlier one.
  uint64_t _generation = 0;
  engine::Ref<engine::StyleBoxFlat> _panel;
  // Declared last: destroyed first, ending a generation while the cells it fills still exist.
  engine::TaskScope _generation_scope;
};

}  // namespace app
