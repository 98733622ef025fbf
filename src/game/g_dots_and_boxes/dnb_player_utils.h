#pragma once
// Dots and Boxes' seats: the shared two-player utilities (swap, the seat's palette colour).
#include "game/player_utils.h"

namespace app {

class DnbPlayerUtils : public PlayerUtils {};

}  // namespace app
