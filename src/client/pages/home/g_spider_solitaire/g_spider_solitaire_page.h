#pragma once
// The Spider page: the frame's solitaire page around the Spider table, its configuration and end
// panels and its saved game.
#include "client/pages/home/solitaire/solitaire_page.h"
#include "game/g_spider_solitaire/ss_board.h"

namespace app {

class GSpiderSolitairePage : public SolitairePage {
 public:
  static constexpr const char* PATH =
      "client/pages/home/g_spider_solitaire/g_spider_solitaire_page";
  static constexpr const char* GAME_NAME = "g_spider_solitaire";

  GSpiderSolitairePage();

  SSBoard* board() const { return static_cast<SSBoard*>(_board); }
};

}  // namespace app
