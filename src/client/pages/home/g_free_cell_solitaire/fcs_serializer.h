#pragma once
// saves/g_free_cell_solitaire.sav: the frame's three header lines, eight column lines, the
// foundation line and the free-cell line, each a comma list (an empty line for an empty column)
// ending with a line break.
//
// The file is no saved game when a line is missing, a column value lies outside 1 … 52, the
// foundation line is not four ranks within 0 … 13 or the free-cell line not four values within
// 0 … 52.
#include <string>

#include "client/pages/home/g_free_cell_solitaire/fcs_snapshot.h"
#include "global/services/save_game_serializer.h"

namespace app {

class FCSSerializer : public SaveGameSerializer {
 public:
  void serialize(engine::FileAccess& file, const engine::Variant& data) override;
  engine::Ref<engine::RefCounted> deserialize(engine::FileAccess& file) override;

  static std::string to_text(const FCSSnapshot& snapshot);
};

}  // namespace app
