/*
 * Assembles the FreeCell page by handing the shared solitaire frame its game, board, serializer
 * and two panels.
 */
#include "client/pages/home/g_free_cell_solitaire/g_free_cell_solitaire_page.h"

#include "client/pages/home/g_free_cell_solitaire/fcs_config_overlay.h"
#include "client/pages/home/g_free_cell_solitaire/fcs_serializer.h"
#include "game/g_free_cell_solitaire/g_free_cell_solitaire.h"

namespace app {

GFreeCellSolitairePage::GFreeCellSolitairePage() : SolitairePage("GFreeCellSolitairePage", PATH) {
  game_info = find_game_info(GAME_NAME);
  // The board has to be an FCSBoard, because board() casts _board to that type without a check.
  _build_frame(std::make_unique<GFreeCellSolitaire>(), std::make_unique<FCSBoard>(),
               std::make_unique<FCSSerializer>(), std::make_unique<FCSConfigOverlay>(),
               std::make_unique<SolitaireEndGameOverlay>("FCSEndGameOverlay"));
}

}  // namespace app
