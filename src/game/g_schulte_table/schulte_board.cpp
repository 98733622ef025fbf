/*
 * Deals a square grid of numbered buttons and judges the presses on them. reset() has to run
 * first: it replaces the cells, deals the numbers and restarts the clock. A press then goes to
 * _on_pressed(), which asks _order whether it was right and reports the points, and after the last
 * number the solved grid. While _ended is set, taps and clock stand still.
 */
#include "game/g_schulte_table/schulte_board.h"

#include <algorithm>
#include <memory>

#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

SchulteBoard::SchulteBoard() : GridContainer("SchulteBoard") {
  set_process(false);
}

SchulteCell* SchulteBoard::cell_of(int value) const {
  for (SchulteCell* c : _cells)
    if (c->value == value) return c;
  return nullptr;
}

void SchulteBoard::reset(int size) {
  size = std::clamp(size, schulte::MIN_SIZE, schulte::MAX_SIZE);
  // remove_child() hands back the owner and dropping it destroys the cell, so pointers taken
  // earlier from cells() are dead after a reset.
  for (SchulteCell* c : _cells) remove_child(c);
  _cells.clear();
  grid_size = size;
  _order = schulte::TapOrder(size);
  elapsed_time = 0;
  _ended = false;
  set_columns(size);
  add_theme_constant_override("h_separation", spacing);
  add_theme_constant_override("v_separation", spacing);
  const int font = schulte::font_size(size);
  _cells.reserve(size_t(size * size));
  for (int i = 0; i < size * size; ++i) {
    auto* cell = add_child(std::make_unique<SchulteCell>(_random));
    cell->set_custom_minimum_size({cell_size, cell_size});
    cell->set_font_size(font);
    cell->pressed.connect(this, [this, cell] { _on_pressed(cell); });
    _cells.push_back(cell);
  }
  const std::vector<int> numbers = schulte::shuffled_numbers(size, *_random);
  for (size_t i = 0; i < _cells.size(); ++i) _cells[i]->set_value(numbers[i]);
  // Shrunk to the new cells: a container keeps the size it had for a bigger grid.
  set_size({0, 0});
  set_process(true);
  score_updated.emit(0);
}

void SchulteBoard::_process(double delta) {
  // end_game() leaves processing on, so this flag is what freezes the time.
  if (!_ended) elapsed_time += delta;
}

void SchulteBoard::_on_pressed(SchulteCell* cell) {
  if (_ended) return;
  const bool right = _order.tap(cell->value, cell->is_tapped) == schulte::TapOrder::Tap::kRight;
  if (right) {
    cell->is_tapped = true;
    if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  } else {
    if (SfxManager* sfx = SfxManager::instance()) sfx->play("shatter");
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
    cell->flash_error();
  }
  // Sent for wrong taps too, even when the points were 0 and stay there.
  score_updated.emit(_order.score());
  if (right && _order.solved()) {
    // Set before the signal, so a handler of solved finds the grid closed and elapsed_time final.
    _ended = true;
    set_process(false);
    solved.emit();
  }
}

}  // namespace app
