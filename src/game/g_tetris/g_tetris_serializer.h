#pragma once
// saves/g_tetris.sav: the score, then 20 lines of 10 comma-separated values (row 0 first,
// column 0 first: a piece type 0 to 6, or -1), then optionally the mode's value. A file that
// ends after the rows is a normal game; anything else that does not fit (a short file, a value
// out of range, a row of the wrong length, a word) reads as no saved game, and last_error()
// says why.
#include <cstdint>
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class TetrisSnapshot;

class TetrisSerializer : public SaveGameSerializer {
 public:
  static constexpr int64_t MAX_SCORE = 9007199254740992;  // 2^53: exact as a number anywhere

  // `data` holds a TetrisSnapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // A TetrisSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const TetrisSnapshot& snapshot);
};

}  // namespace app
