#pragma once
// The value form of an Arrow game: its difficulty, time and moves, and every piece of the puzzle
// in list order (those that left included), so a restored puzzle hints and solves as before.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "game/g_arrow/arrow_piece_data.h"
#include "game/mode.h"

namespace app {

class ArrowSnapshot : public engine::RefCounted {
 public:
  using Cell = ArrowPieceData::Cell;

  struct Piece {
    std::vector<Cell> path;
    Cell direction;
    bool active = true;
    bool operator==(const Piece&) const = default;
  };

  engine::Ref<Difficulty> difficulty = Difficulty::MODERATE;
  double time = 0;
  int64_t moves = 0;
  std::vector<Piece> pieces;

  bool same_as(const ArrowSnapshot& o) const {
    return difficulty == o.difficulty && time == o.time && moves == o.moves && pieces == o.pieces;
  }

  // The grid of a difficulty: columns (x) and rows (y). Anything but easy and hard is moderate.
  static Cell dimensions_for(const engine::Ref<Difficulty>& difficulty) {
    if (difficulty == Difficulty::EASY) return {8, 14};
    if (difficulty == Difficulty::HARD) return {12, 20};
    return {10, 17};
  }
};

}  // namespace app
