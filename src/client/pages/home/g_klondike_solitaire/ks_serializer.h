#pragma once
// saves/g_klondike_solitaire.sav: the frame's three header lines, seven column lines, the
// foundation line, the stock line and the waste line, each a comma list (empty for an empty
// holder) and ending with a line break.
//
// A line that is not a number or a comma list of whole numbers, or a missing line, makes the file
// no saved game. Within well-formed numbers the load is tolerant: values that name no card are
// skipped by the board, a short foundation line leaves the rest empty, extra ranks are ignored and
// ranks are clamped to 0 … 13.
#include <string>

#include "client/pages/home/g_klondike_solitaire/ks_snapshot.h"
#include "global/services/save_game_serializer.h"

namespace app {

class KSSerializer : public SaveGameSerializer {
 public:
  // Card values outside ±this are not numbers the board could use and fail the file.
  static constexpr int64_t MAX_VALUE = 1000000;

  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const KSSnapshot& snapshot);
};

}  // namespace app
