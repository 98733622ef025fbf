#pragma once
// The end-of-round title of the two-player games, shown after the end panel's own render: a
// round with "won" gets ":VICTORY", the "won" sound and the ribbon; any other ":DEFEAT" and the
// "lost" sound. With `tie_first`, a draw ("winner" NONE) gets ":TIED" and the "tied" sound
// whatever "won" says.
#include "client/components/end_game_overlay.h"
#include "engine/core/variant.h"
#include "engine/ui/texture_rect.h"

namespace app {

void show_duo_end_title(EndGameOverlay& overlay, const engine::Dictionary& data, bool tie_first);

// Lays out the end panel of a turn game: no revive button (a finished board cannot go on) and
// a disc to tint with the winner's colour, added to the panel's content and returned.
engine::TextureRect* build_duo_end_panel(EndGameOverlay& overlay);

}  // namespace app
