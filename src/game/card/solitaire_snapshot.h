#pragma once
// Base of the three solitaires' snapshots: the saved game's header (difficulty, board score,
// time); each game's snapshot adds its table.
#include "engine/core/object.h"
#include "game/card/solitaire_save_header.h"

namespace app {

class SolitaireSnapshot : public engine::RefCounted {
 public:
  SolitaireSaveHeader header;
};

}  // namespace app
