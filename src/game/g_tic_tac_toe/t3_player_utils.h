#pragma once
// Tic-tac-toe's seats: the shared two-player utilities, and each seat's mark (the cross for P1,
// the circle for P2, none for anyone else).
#include "engine/render/texture.h"
#include "game/player_utils.h"

namespace app {

class T3PlayerUtils : public PlayerUtils {
 public:
  static engine::Ref<engine::Texture> get_icon(int player);
};

}  // namespace app
