#pragma once
// The Sudoku end panel: the title ":VICTORY" (a solved Sudoku cannot be revived), the time of
// this game and the best as it stood before it.
#include <string>

#include "client/components/time_end_game_overlay.h"

namespace app {

class SudokuEndGameOverlay : public TimeEndGameOverlay {
 public:
  explicit SudokuEndGameOverlay(std::string name = "SudokuEndGameOverlay")
      : TimeEndGameOverlay(std::move(name), ":SUDOKU_BEST", ":VICTORY") {}
};

}  // namespace app
