#pragma once
// saves/g_zuma.sav: the score, the map id, the colour count (2 to 4), "true" for an endless game
// (anything else is a normal one), the speed index (0 to 2), the segments' front-ball ratios
// (0 to 1, comma-separated; an empty line for an empty track), then one line of colour indices
// per ratio, front ball first, and nothing after them (a missing final line break is harmless).
// Anything else reads as no saved game, and last_error() says why.
#include <cstdint>
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class ZumaSnapshot;

class ZumaSerializer : public SaveGameSerializer {
 public:
  static constexpr int64_t MAX_SCORE = 2147483647;
  static constexpr int64_t MIN_COLORS = 2;
  static constexpr int64_t MAX_COLORS = 4;
  static constexpr int64_t MAX_SPEED_OPTION = 2;

  // `data` holds a ZumaSnapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // A ZumaSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const ZumaSnapshot& snapshot);
};

}  // namespace app
