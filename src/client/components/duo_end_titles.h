#pragma once
// The end-of-round title of the two-player games, shown after the end panel's own render: a
// round with "won" gets ":VICTORY", the "won" sound and the ribbon; any other ":DEFEAT" and the
// "lost" sound. With `tie_first`, a draw ("winner" NONE) gets ":TIED" and the "tied" sound
// whatever "won" says.
#include "client/components/end_game_overlay.h"
#include "engine/core/variant.h"

namespace app {

void show_duo_end_title(EndGameOverlay& overlay, const engine::Dictionary& data, bool tie_first);

}  // namespace app
