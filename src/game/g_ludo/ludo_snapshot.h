#pragma once
// The value form of a Ludo position: the rules, the seat to move, the finished seats in
// finishing order and the 16 cell codes (P1's four pieces first, then P2's, P3's and P4's).
#include <vector>

#include "engine/core/object.h"
#include "game/g_ludo/ludo_settings.h"

namespace app {

class LudoSnapshot : public engine::RefCounted {
 public:
  engine::Ref<LudoSettings> settings;
  int current_player = 1;
  std::vector<int> completed_players;
  std::vector<int> pieces;
};

}  // namespace app
