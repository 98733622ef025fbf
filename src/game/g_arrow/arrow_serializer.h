#pragma once
// saves/g_arrow.sav, one number or comma-separated list per line: the difficulty value, the time
// in seconds (the shortest decimal that reads back exactly), the moves, the piece count, then per
// piece its path length, one "column,row" line per cell (head first) and "dx,dy,active". The grid
// is the difficulty's. A difficulty value other than 0 to 2 reads as moderate and an active field
// other than 1 as a piece that has left. A file that breaks the model (a piece without cells, a
// cell outside the grid or in two pieces, a direction that is not a unit step, a negative time,
// moves or count, a count above the grid's cells, a field that is not a number, lines missing or
// left over) reads as no saved game, and last_error() says why.
#include <cstdint>
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class ArrowSnapshot;

class ArrowSerializer : public SaveGameSerializer {
 public:
  static constexpr int64_t MAX_MOVES = 2147483647;

  // `data` holds an ArrowSnapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // An ArrowSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const ArrowSnapshot& snapshot);
};

}  // namespace app
