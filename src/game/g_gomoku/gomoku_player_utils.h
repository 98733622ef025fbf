#pragma once
// Gomoku's seats: the shared two-player utilities (swap, the seat's palette colour).
#include "game/player_utils.h"

namespace app {

class GomokuPlayerUtils : public PlayerUtils {};

}  // namespace app
