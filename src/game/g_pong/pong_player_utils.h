#pragma once
// Pong's seats and their colours (P1 colour 1, P2 colour 2).
#include "game/player_utils.h"

namespace app {

class PongPlayerUtils : public PlayerUtils {};

}  // namespace app
