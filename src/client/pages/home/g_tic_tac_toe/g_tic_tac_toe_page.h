#pragma once
// The Tic-tac-toe page: the turn indicator shows the mark of the seat to move in its colour, the
// board with the winner line over it, and undo for a ticket.
#include "client/pages/home/g_tic_tac_toe/t3_config_overlay.h"
#include "client/pages/home/g_tic_tac_toe/t3_end_game_overlay.h"
#include "client/pages/templates/duo_game_page.h"
#include "game/g_tic_tac_toe/g_tic_tac_toe.h"
#include "game/g_tic_tac_toe/t3_board.h"
#include "game/winner_line.h"

namespace app {

class GTicTacToePage : public DuoGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tic_tac_toe/g_tic_tac_toe_page";
  static constexpr const char* GAME_NAME = "g_tic_tac_toe";

  GTicTacToePage();
  ~GTicTacToePage() override;

  // --- components ---
  GTicTacToe* _game = nullptr;
  T3Board* _board = nullptr;
  WinnerLine* _winner_line = nullptr;
  T3ConfigOverlay* _t3_config_overlay = nullptr;
  T3EndGameOverlay* _t3_endgame_overlay = nullptr;

  void _ready() override;

 protected:
  bool _undo_game() override;
  void _on_player_switched(int seat) override;
};

}  // namespace app
