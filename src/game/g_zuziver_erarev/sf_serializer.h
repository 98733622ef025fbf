#pragma once
// saves/g_zuziver_erarev.sav: four lines, the score, the difficulty value, and the front and the
// back kinds of every slot, comma-separated (-1 for an empty place). A list whose length or kinds
// do not fit the difficulty (unknown values read as moderate) reads as no saved game.
#include <cstdint>
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class SfSnapshot;

class SfSerializer : public SaveGameSerializer {
 public:
  static constexpr int64_t MAX_SCORE = 2147483647;

  // `data` holds an SfSnapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // An SfSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const SfSnapshot& snapshot);
};

}  // namespace app
