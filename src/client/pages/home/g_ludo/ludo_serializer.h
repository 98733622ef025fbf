#pragma once
// saves/g_ludo.sav: the seat to move (1, 2, 4 or 8), the finished seats in finishing order
// (comma-separated, an empty line for none) and the 16 cell codes, one a line (P1's pieces
// first). The rules go beside it in saves/g_ludo.json. A file whose codes name no cell of their
// seat's layout, whose seats are not seats, or whose rules file is missing or broken reads as no
// saved game.
#include <string>

#include "global/services/save_game_serializer.h"

namespace app {

class LudoSnapshot;

class LudoSerializer : public SaveGameSerializer {
 public:
  // `data` holds a LudoSnapshot; anything else is logged and nothing is written.
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  // A LudoSnapshot, or null.
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  // The rules file beside a saved game: its ".sav" replaced by ".json".
  static std::string settings_path(const std::string& save_path);
  static std::string to_text(const LudoSnapshot& snapshot);
};

}  // namespace app
