#pragma once
// The Klondike page: the frame's solitaire page around the Klondike table, its configuration and
// end panels and its saved game.
#include "client/pages/home/solitaire/solitaire_page.h"
#include "game/g_klondike_solitaire/ks_board.h"

namespace app {

class GKlondikeSolitairePage : public SolitairePage {
 public:
  static constexpr const char* PATH =
      "client/pages/home/g_klondike_solitaire/g_klondike_solitaire_page";
  static constexpr const char* GAME_NAME = "g_klondike_solitaire";

  GKlondikeSolitairePage();

  KSBoard* board() const { return static_cast<KSBoard*>(_board); }

  void _ready() override;
};

}  // namespace app
