#pragma once
// saves/g_2048.sav: two lines, the score and the 16 tile indices in cell order, comma-separated
// (0 for an empty cell). A file that is short, long, out of range or has the wrong number of
// indices reads as no saved game, and last_error() says why.
#include <cstdint>
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class G2048Snapshot;

class G2048Serializer : public SaveGameSerializer {
 public:
  static constexpr int64_t MAX_SCORE = 2147483647;

  // `data` holds a G2048Snapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // A G2048Snapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  // The file's text for a snapshot.
  static std::string to_text(const G2048Snapshot& snapshot);
};

}  // namespace app
