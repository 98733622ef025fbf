#pragma once
// A Sudoku in progress as plain data: the difficulty's value, the seconds played, the solution
// and the three grids the board keeps for saving (givens, the player's digits, the note bits).
#include "engine/core/object.h"
#include "game/g_sudoku/sudoku_generator.h"
#include "game/mode.h"

namespace app {

class SudokuSnapshot : public engine::RefCounted {
 public:
  SudokuSnapshot() = default;
  SudokuSnapshot(const engine::Ref<Difficulty>& d, double t)
      : difficulty(d ? d->value : Difficulty::MODERATE->value), time(t) {}

  bool same_as(const SudokuSnapshot& o) const {
    return difficulty == o.difficulty && time == o.time && solution == o.solution &&
           fixed == o.fixed && filled == o.filled && notes == o.notes;
  }

  int difficulty = 1;
  double time = 0;
  SudokuGrid solution{};
  SudokuGrid fixed{};   // the given's digit, 0 elsewhere
  SudokuGrid filled{};  // the digit the player entered, 0 for none (and on every given)
  SudokuGrid notes{};   // bit d-1 for a note of digit d
};

}  // namespace app
