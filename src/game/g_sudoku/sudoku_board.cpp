/*
 * Keeps the puzzle as four grids (solution, givens, entries, notes) and derives two kinds of index
 * sets from them: _digits[d], the cells holding d as value or note, and _unsolved, the cells not
 * yet showing their solution. reset_async and load both start from _clear and rebuild the cells
 * and sets. Edits act on the focused cell and must change cell, grid and sets together, since
 * marks, clash checks, hints and the solved signal all read the sets. Generation runs on a worker
 * with copied data, and its result is put on the cells after the await.
 */
#include "game/g_sudoku/sudoku_board.h"

#include <bit>
#include <string>

#include "engine/core/main_queue.h"
#include "engine/os/worker_pool.h"
#include "engine/render/canvas.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Task;

namespace {
constexpr const char* kSection = "g_sudoku";
}  // namespace

SudokuBoard::SudokuBoard() : Control("Board") {
  set_size({SIDE, SIDE});
  set_custom_minimum_size({SIDE, SIDE});
  set_mouse_filter(kMouseFilterPass);
  for (int b = 0; b < 9; ++b) {
    auto* box = add_new_child<engine::Control>("Box" + std::to_string(b));
    box->set_position({float(b % 3) * (BOX_SIDE + BOX_GAP), float(b / 3) * (BOX_SIDE + BOX_GAP)});
    box->set_size({BOX_SIDE, BOX_SIDE});
    box->set_mouse_filter(kMouseFilterPass);
    for (int k = 0; k < 9; ++k) {
      auto* cell = box->add_new_child<SudokuCell>("Cell" + std::to_string(k));
      cell->row = 3 * (b / 3) + k / 3;
      cell->col = 3 * (b % 3) + k % 3;
      cell->set_position({float(k % 3) * (SudokuCell::SIZE + CELL_GAP),
                          float(k / 3) * (SudokuCell::SIZE + CELL_GAP)});
      // Cells are created box by box but stored row by row: cell 7 of box 5 has row 3 + 2 = 5 and
      // column 6 + 1 = 7, so it lands at index 52.
      _cells[size_t(index_of(cell))] = cell;
    }
  }
  _panel = engine::make_ref<engine::StyleBoxFlat>();
  _panel->set_corner_radius_all(16);
  _panel->set_anti_aliased(true);
  _panel->set_bg_color(Palette::modulate_against(Palette().background_color));
}

SudokuBoard::~SudokuBoard() {
  _generation_scope.cancel();
  cancel_tasks();
}

void SudokuBoard::_ready() {
  Control::_ready();
  for (SudokuCell* cell : _cells) cell->pressed.connect(this, [this, cell] { focus(cell); });
  _subscribe(_settings[0], _connections[0], "hint_grid", _hint_grid, &SudokuBoard::set_hint_grid);
  _subscribe(_settings[1], _connections[1], "hint_same", _hint_same, &SudokuBoard::set_hint_same);
  _subscribe(_settings[2], _connections[2], "hint_error", _hint_error,
             &SudokuBoard::set_hint_error);
}

void SudokuBoard::_subscribe(engine::Setting*& setting, uint64_t& id, const char* key, bool& field,
                             void (SudokuBoard::*apply)(bool)) {
  AppSettingsManager* settings = AppSettingsManager::instance();
  // A setting already held means the connection exists, so a second call does not connect twice.
  if (!settings || setting) return;
  setting = settings->get_setting(kSection, key);
  if (!setting) return;
  // The first value goes straight into the field; later changes go through apply, which also
  // updates the marks on screen.
  field = setting->get_value().as_bool(true);
  id = setting->updated.connect(
      this, [this, apply](const engine::Variant& v) { (this->*apply)(v.as_bool(true)); });
}

void SudokuBoard::_exit_tree() {
  // The setting pointers are raw and came from the manager, so they are followed only while it
  // exists. Emptying both arrays afterwards lets a later _ready subscribe again.
  if (AppSettingsManager::instance())
    for (size_t i = 0; i < _settings.size(); ++i)
      if (_settings[i] && _connections[i]) _settings[i]->updated.disconnect(_connections[i]);
  _settings = {};
  _connections = {};
  Control::_exit_tree();
}

// --- new puzzle and restore ----------------------------------------------------------------------

void SudokuBoard::_clear() {
  _generation_scope.cancel();
  // Reports of an earlier generation still on their way are dropped.
  ++_generation;
  // Must come before _digits is emptied: unfocus looks there for the same-digit marks it has to
  // hide.
  unfocus();
  _unsolved.reset();
  for (Set& s : _digits) s.reset();
  _fixed = _filled = _notes = SudokuGrid{};
}

Task<> SudokuBoard::reset_async(int removal_count) {
  _clear();
  _solution = SudokuGenerator::generate_solution(*_random);
  for (SudokuCell* cell : _cells) {
    cell->reset();
    cell->solution = _solution[size_t(cell->row)][size_t(cell->col)];
    // Every cell starts as unsolved; _generate_flow takes the givens out again once the puzzle is
    // known.
    _unsolved.set(size_t(index_of(cell)));
  }
  co_await _generate_flow(_generation_scope, this, removal_count);
}

Task<> SudokuBoard::_generate_flow(engine::TaskScope&, SudokuBoard* self, int removal_count) {
  // The worker's own generator, seeded here so that the app seed replays the puzzle.
  const uint64_t seed = self->_random->next();
  // The job captures copies of the solution, seed and generation number, so the worker never reads
  // the board's members while the main loop may change them.
  const SudokuGrid solution = self->_solution;
  // Gives this run a number of its own. If an earlier run had 4, _clear made it 5 and this makes
  // it 6, so a late report carrying 4 no longer matches.
  const uint64_t generation = ++self->_generation;
  const engine::Weak<SudokuBoard> board(self);
  // The awaiter is made before the co_await: GCC 12 destroys the arguments of a call inside a
  // co_await operand twice, which would release the board's life token once too often.
  auto job = engine::WorkerPool::shared().run_async(
      [solution, removal_count, seed, board, generation](const engine::CancelToken& token) {
        engine::Random random(seed);
        return SudokuGenerator::generate_puzzle(
            solution, removal_count, random,
            [&](int p) {
              // With 46 removals, p = 23 reports 0.5. Zero removals report 1 instead of dividing
              // by zero.
              const double share = removal_count > 0 ? double(p) / removal_count : 1.0;
              // Dropped on the main loop when the board is gone or has started over.
              engine::post_to_main([board, generation, share] {
                SudokuBoard* b = board.get();
                if (b && b->_generation == generation) b->load_progressed.emit(share);
              });
            },
            &token);
      });
  const SudokuGrid puzzle = co_await job;
  for (SudokuCell* cell : self->_cells) {
    const int digit = puzzle[size_t(cell->row)][size_t(cell->col)];
    // A zero is a blank for the player; the cell stays empty and in _unsolved.
    if (digit == 0) continue;
    const int i = index_of(cell);
    cell->set_solution_mode(true);
    self->_join(digit, i);
    self->_unsolved.reset(size_t(i));
    self->_fixed[size_t(cell->row)][size_t(cell->col)] = digit;
  }
}

void SudokuBoard::load(const SudokuSnapshot& snapshot) {
  _clear();
  _solution = snapshot.solution;
  _fixed = snapshot.fixed;
  _filled = snapshot.filled;
  _notes = snapshot.notes;
  for (SudokuCell* cell : _cells) {
    const size_t r = size_t(cell->row), c = size_t(cell->col);
    const int i = index_of(cell);
    cell->reset();
    // The solution has to be in place before set_solution_mode(true), which copies it into the
    // shown value.
    cell->solution = _solution[r][c];
    if (_fixed[r][c] > 0) {
      cell->set_solution_mode(true);
      _join(cell->get_value(), i);
    } else if (_filled[r][c] > 0) {
      cell->set_value(_filled[r][c]);
      _join(_filled[r][c], i);
      // A restored entry may be wrong. It is then shown as entered but still counts as unsolved,
      // so hint can pick it.
      if (_filled[r][c] != cell->solution) _unsolved.set(size_t(i));
    } else {
      _unsolved.set(size_t(i));
      if (_notes[r][c] > 0) {
        cell->set_note(_notes[r][c]);
        for (int d = 1; d <= 9; ++d)
          if (_notes[r][c] & SudokuValues::bit_of(d)) _join(d, i);
      }
    }
  }
  // Clashes are checked only when all cells are filled; inside the loop a cell would be compared
  // with neighbours not restored yet.
  _validate_all();
}

// --- focus ---------------------------------------------------------------------------------------

void SudokuBoard::_show_digit_marks(int digit, bool visible) {
  if (digit <= 0) return;
  const Set& set = _digits[size_t(digit)];
  for (size_t i = 0; i < 81; ++i)
    if (set[i]) _cells[i]->set_hint_visible(visible);
}

void SudokuBoard::_shade_lines(const SudokuCell* cell) {
  // Top left corner of the cell's box: row 4, column 7 gives 3 and 6. The loop sets 27 bits for 21
  // different cells; the overlaps do no harm in a bitset, which also remembers what _unshade_all
  // must undo.
  const int br = cell->row / 3 * 3, bc = cell->col / 3 * 3;
  for (int k = 0; k < 9; ++k) {
    _shaded.set(size_t(cell->row * 9 + k));
    _shaded.set(size_t(k * 9 + cell->col));
    _shaded.set(size_t((br + k / 3) * 9 + bc + k % 3));
  }
  for (size_t i = 0; i < 81; ++i)
    if (_shaded[i]) _cells[i]->set_shaded(true);
}

void SudokuBoard::_unshade_all() {
  for (size_t i = 0; i < 81; ++i)
    if (_shaded[i]) _cells[i]->set_shaded(false);
  _shaded.reset();
}

void SudokuBoard::focus(SudokuCell* cell) {
  if (!cell) return;
  // The old focus is taken down while _focused still names it, because its value tells which
  // same-digit marks to hide.
  if (_focused) unfocus();
  _focused = cell;
  cell->set_focus_visible(true);
  _shaded.set(size_t(index_of(cell)));
  if (_hint_grid) _shade_lines(cell);
  if (_hint_same) _show_digit_marks(cell->get_value(), true);
}

void SudokuBoard::unfocus() {
  if (!_focused) {
    _unshade_all();
    return;
  }
  _focused->set_focus_visible(false);
  _unshade_all();
  if (_hint_same) _show_digit_marks(_focused->get_value(), false);
  _focused = nullptr;
}

// --- edits ---------------------------------------------------------------------------------------

void SudokuBoard::_clear_value(SudokuCell* cell) {
  const int d = cell->get_value();
  if (d <= 0) return;
  const int i = index_of(cell);
  // The order matters. The marks are hidden while the cell is still in the set, or its own would
  // stay on. The cell then leaves the set, so _validate_cells no longer visits it and its error
  // mark has to be cleared by hand. The value becomes 0 before the check, so that a former partner
  // in a clash, such as the other 5 in the row, loses its mark.
  if (_hint_same) _show_digit_marks(d, false);
  _leave(d, i);
  if (_hint_error) cell->set_error_visible(false);
  cell->set_value(0);
  _filled[size_t(cell->row)][size_t(cell->col)] = 0;
  _validate_cells(d);
  _unsolved.set(size_t(i));
}

void SudokuBoard::set_value(int value) {
  SudokuCell* cell = _focused;
  if (!cell || cell->is_solution_mode() || value < 0 || value > 9) return;
  const int i = index_of(cell);
  const size_t r = size_t(cell->row), c = size_t(cell->col);
  // A cell holds either a value or notes. The notes leave the digit sets here, and toggle_note
  // removes the value in turn.
  if (cell->get_note() != 0) {
    for (int d = 1; d <= 9; ++d)
      if (cell->get_note() & SudokuValues::bit_of(d)) _leave(d, i);
    cell->set_note(0);
    _notes[r][c] = 0;
  }
  // Runs for 0 as well, which makes erasing just an entry that stops here. The old digit is fully
  // withdrawn before the new one joins.
  _clear_value(cell);
  if (value == 0) return;
  cell->set_value(value);
  _filled[r][c] = value;
  _join(value, i);
  if (_hint_same) _show_digit_marks(value, true);
  _validate_cells(value);
  // Measured against the stored solution, not the Sudoku rules: a digit that clashes with nothing
  // but differs from the solution leaves the cell unsolved. The signal comes last, when grid, sets
  // and marks are up to date.
  if (value == cell->solution) {
    const bool was_unsolved = _unsolved[size_t(i)];
    _unsolved.reset(size_t(i));
    if (was_unsolved && _unsolved.none()) solved.emit();
  } else {
    _unsolved.set(size_t(i));
  }
}

void SudokuBoard::toggle_note(int note) {
  SudokuCell* cell = _focused;
  if (!cell || cell->is_solution_mode()) return;
  // Exactly one bit is accepted: 16 passes and becomes digit 5 (four trailing zeros plus one),
  // while 24 has two bits and is refused.
  if (note <= 0 || note > SudokuValues::NINE || !std::has_single_bit(unsigned(note))) return;
  const int i = index_of(cell);
  const int digit = std::countr_zero(unsigned(note)) + 1;
  // An entered digit gives way to the note, and the cell counts as unsolved again.
  _clear_value(cell);
  int notes = cell->get_note();
  if (notes & note) {
    notes &= ~note;
    _leave(digit, i);
  } else {
    notes |= note;
    _join(digit, i);
  }
  cell->set_note(notes);
  _notes[size_t(cell->row)][size_t(cell->col)] = notes;
}

void SudokuBoard::hint() {
  const size_t count = _unsolved.count();
  if (count == 0) return;
  size_t pick = size_t(_random->below(count));
  for (size_t i = 0; i < 81; ++i) {
    // Only unsolved cells count down pick, as the first test short-circuits. With three unsolved
    // and pick = 1, the first is passed over and the second is taken.
    if (!_unsolved[i] || pick-- > 0) continue;
    SudokuCell* cell = _cells[i];
    // set_value works on the focused cell, so the focus must move first.
    focus(cell);
    set_value(cell->solution);
    return;
  }
}

// --- marks ---------------------------------------------------------------------------------------

void SudokuBoard::_validate_cells(int digit) {
  if (!_hint_error || digit <= 0) return;
  const Set& set = _digits[size_t(digit)];
  for (size_t i = 0; i < 81; ++i) {
    SudokuCell* cell = _cells[i];
    // Only entered digits are marked: givens and cells holding d as a note are skipped. Givens
    // still count as partners in a clash below.
    if (!set[i] || cell->is_solution_mode() || cell->get_note() != 0) continue;
    const int r = cell->row, c = cell->col, br = r / 3 * 3, bc = c / 3 * 3;
    bool clash = false;
    for (int k = 0; k < 9 && !clash; ++k) {
      const SudokuCell* others[3] = {get_cell(r, k), get_cell(k, c),
                                     get_cell(br + k / 3, bc + k % 3)};
      // The cell meets itself in its row, column and box, hence the identity test. Cells with
      // notes have value 0 and cannot match.
      for (const SudokuCell* o : others) clash = clash || (o != cell && o->get_value() == digit);
    }
    cell->set_error_visible(clash);
  }
}

void SudokuBoard::_validate_all() {
  for (int d = 1; d <= 9; ++d) _validate_cells(d);
}

void SudokuBoard::set_hint_grid(bool on) {
  _hint_grid = on;
  if (!_focused) return;
  if (on) {
    _shade_lines(_focused);
  } else {
    _unshade_all();
  }
}

void SudokuBoard::set_hint_same(bool on) {
  _hint_same = on;
  if (_focused) _show_digit_marks(_focused->get_value(), on);
}

void SudokuBoard::set_hint_error(bool on) {
  _hint_error = on;
  // While the setting is off _validate_cells does nothing, so switching it on has to check all
  // nine digits afresh.
  if (on) {
    _validate_all();
  } else {
    for (SudokuCell* cell : _cells) cell->set_error_visible(false);
  }
}

engine::Ref<SudokuSnapshot> SudokuBoard::create_snapshot(const engine::Ref<Difficulty>& difficulty,
                                                         double time) const {
  // Only the grids are stored; load works out _digits, _unsolved and the clash marks from them.
  auto s = engine::make_ref<SudokuSnapshot>(difficulty, time);
  s->solution = _solution;
  s->fixed = _fixed;
  s->filled = _filled;
  s->notes = _notes;
  return s;
}

void SudokuBoard::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _panel->set_bg_color(Palette::modulate_against(palette->background_color));
  queue_redraw();
}

void SudokuBoard::_draw(engine::Canvas& canvas) {
  // The panel reaches 10 beyond the board on each side, so it is 20 wider and higher than SIDE.
  constexpr float pad = 10;
  canvas.draw_style_box(*_panel, engine::Rect2(-pad, -pad, SIDE + 2 * pad, SIDE + 2 * pad));
}

}  // namespace app
