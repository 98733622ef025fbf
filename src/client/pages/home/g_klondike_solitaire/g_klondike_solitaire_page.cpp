/*
 * Assembles the Klondike page from its game, board, serializer and panels, and extends the frame's
 * dragging to the waste.
 */
#include "client/pages/home/g_klondike_solitaire/g_klondike_solitaire_page.h"

#include "client/pages/home/g_klondike_solitaire/ks_config_overlay.h"
#include "client/pages/home/g_klondike_solitaire/ks_serializer.h"
#include "game/g_klondike_solitaire/g_klondike_solitaire.h"

namespace app {

GKlondikeSolitairePage::GKlondikeSolitairePage() : SolitairePage("GKlondikeSolitairePage", PATH) {
  game_info = find_game_info(GAME_NAME);
  _build_frame(std::make_unique<GKlondikeSolitaire>(), std::make_unique<KSBoard>(),
               std::make_unique<KSSerializer>(), std::make_unique<KSConfigOverlay>(),
               std::make_unique<SolitaireEndGameOverlay>("KSEndGameOverlay"));
}

// The base's _ready goes first, and the waste is watched only if both a dragger and a board exist
// by then.
void GKlondikeSolitairePage::_ready() {
  SolitairePage::_ready();
  // The waste's top card is lifted too.
  if (_dragger && board()) _dragger->watch(board()->stock()->waste());
}

}  // namespace app
