#pragma once
// saves/g_sudoku.sav: 43 lines. The difficulty (0 easy, 1 moderate, 2 hard; any other value reads
// as moderate), an empty line, the seconds played (the shortest text that reads back exactly),
// an empty line, then the solution, the givens, the entries and the notes, nine comma-separated
// rows each, with an empty line between the grids. A file that is short, or has a row that is not
// nine integers, a solution digit outside 1-9, a given or an entry outside 0-9 or notes outside
// 0-511, reads as no saved game, and last_error() says why. Whether the grids agree with each
// other is not checked: such a game is restored as it stands.
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class SudokuSnapshot;

class SudokuSerializer : public SaveGameSerializer {
 public:
  static constexpr int LINE_COUNT = 43;
  // No clock reading above this is believed.
  static constexpr double MAX_TIME = 4294967295.0;

  // `data` holds a SudokuSnapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // A SudokuSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const SudokuSnapshot& snapshot);
};

}  // namespace app
