#pragma once
// saves/g_spider_solitaire.sav: the frame's three header lines, the stock line, ten column lines
// and the completed-pile line, each a comma list (empty for none) ending with a line break.
//
// No saved game when a line is missing or not a comma list of whole numbers, a stock value is not
// a face-down card (−52 … −1), a column value names no card (its size outside 1 … 52, which would
// make a faceless card or a joker), or the pile line holds more than eight numbers or a suit
// outside 0 … 4.
#include <string>

#include "client/pages/home/g_spider_solitaire/ss_snapshot.h"
#include "global/services/save_game_serializer.h"

namespace app {

class SSSerializer : public SaveGameSerializer {
 public:
  static constexpr int MAX_VALUE = 52;
  static constexpr int PILE_COUNT = 8;

  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const SSSnapshot& snapshot);
};

}  // namespace app
