/*
 * Assembles the Spider page by handing the solitaire frame its game, board, serializer and two
 * overlays.
 */
#include "client/pages/home/g_spider_solitaire/g_spider_solitaire_page.h"

#include "client/pages/home/g_spider_solitaire/ss_config_overlay.h"
#include "client/pages/home/g_spider_solitaire/ss_serializer.h"
#include "game/g_spider_solitaire/g_spider_solitaire.h"

namespace app {

GSpiderSolitairePage::GSpiderSolitairePage() : SolitairePage("GSpiderSolitairePage", PATH) {
  game_info = find_game_info(GAME_NAME);
  // board() casts the frame's board without a check, so the second argument must stay an SSBoard.
  _build_frame(std::make_unique<GSpiderSolitaire>(), std::make_unique<SSBoard>(),
               std::make_unique<SSSerializer>(), std::make_unique<SSConfigOverlay>(),
               std::make_unique<SolitaireEndGameOverlay>("SSEndGameOverlay"));
}

}  // namespace app
