#pragma once
// The seats of the two-player games: swapping them and each seat's colour in the palette in
// force (P1 colour 1, P2 colour 2, white for anyone else), read when called so that whatever is
// painted afterwards follows a palette change. Each game's own utilities class derives from it.
#include "engine/core/math.h"
#include "game/game_values.h"

namespace app {

class PlayerUtils {
 public:
  static constexpr int swap(int player) {
    return player == Player::P1 ? Player::P2 : player == Player::P2 ? Player::P1 : Player::NONE;
  }
  static engine::Color get_modulate(int player);
};

}  // namespace app
