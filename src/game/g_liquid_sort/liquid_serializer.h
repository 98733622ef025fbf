#pragma once
// saves/g_liquid_sort.sav: the difficulty value, the capacity, the moves and the tube count, one
// line each; one line per tube with its colours bottom first joined by "," (an empty line for an
// empty tube); the number of previous states, then per state its tube count and tube lines.
// Lines missing at the end read as 0 or an empty tube, an empty field as EMPTY, a difficulty
// value other than 0 to 2 as moderate. A file that would give a board it cannot play (a capacity
// other than the difficulty's, 0 or more than 15 tubes, states of another tube count, an
// overfull tube, a colour beyond the deal's, negative counts, a field that is not a number)
// reads as no saved game, and last_error() says why.
#include <cstdint>
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class LiquidSnapshot;

class LiquidSerializer : public SaveGameSerializer {
 public:
  static constexpr int64_t MAX_COUNT = 2147483647;

  // `data` holds a LiquidSnapshot with a model; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // A LiquidSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  // The file's text for a snapshot with a model.
  static std::string to_text(const LiquidSnapshot& snapshot);
};

}  // namespace app
