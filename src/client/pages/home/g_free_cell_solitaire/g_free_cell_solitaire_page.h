#pragma once
// The FreeCell page: the frame's solitaire page around the FreeCell table, its configuration and
// end panels and its saved game.
#include "client/pages/home/solitaire/solitaire_page.h"
#include "game/g_free_cell_solitaire/fcs_board.h"

namespace app {

class GFreeCellSolitairePage : public SolitairePage {
 public:
  static constexpr const char* PATH =
      "client/pages/home/g_free_cell_solitaire/g_free_cell_solitaire_page";
  static constexpr const char* GAME_NAME = "g_free_cell_solitaire";

  GFreeCellSolitairePage();

  FCSBoard* board() const { return static_cast<FCSBoard*>(_board); }
};

}  // namespace app
