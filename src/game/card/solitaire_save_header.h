#pragma once
// The first three lines of every solitaire's saved game (Klondike, FreeCell, Spider): the
// difficulty's value, the board score before the time bonus, and the seconds played. Each game's
// serializer writes its body after them and reads it with the same reader.
//
// Line 1 is any integer (a value that names no difficulty reads as moderate), line 2 an integer
// within ±10^9, line 3 a finite decimal ≥ 0; anything else fails the reader, so the file reads as
// no saved game.
#include <cstdint>
#include <string>
#include <vector>

#include "global/services/save_game_serializer.h"

namespace app {

// A body line: the values joined by commas (empty for none).
std::string join_values(const std::vector<int>& values);

struct SolitaireSaveHeader {
  static constexpr int64_t MAX_SCORE = 1000000000;
  static constexpr double MAX_TIME = 1e12;

  int64_t difficulty = 0;  // 0 easy, 1 moderate, 2 hard
  int64_t score = 0;
  double time = 0;

  // The three lines, each ending in a newline.
  std::string to_text() const;
  // Reads the three lines; on a bad line the reader fails and the header is the default.
  static SolitaireSaveHeader read(SaveReader& reader);
  bool operator==(const SolitaireSaveHeader&) const = default;
};

}  // namespace app
