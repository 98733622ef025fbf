#pragma once
// saves/g_klotski.sav: the mode's value, the picture's file name (an empty line for numbers), the
// score, then one comma-separated line of tile indices per row (-1 on the gap). A file whose mode
// is neither normal nor challenge, whose score is not a finite number >= 0, or whose rows do not
// make a board of 3 to 9 with every tile once reads as no saved game, and last_error() says why.
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class KlotskiSnapshot;

class KlotskiSerializer : public SaveGameSerializer {
 public:
  // `data` holds a KlotskiSnapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // A KlotskiSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const KlotskiSnapshot& snapshot);
};

}  // namespace app
