#pragma once
// The Gomoku page: the turn indicator with the bot-thinking spinner beside it (shown exactly
// while the bot's seat is to move in a round against the bot), the board with the winner line
// over it, and undo for a ticket.
#include "client/pages/home/g_gomoku/gomoku_config_overlay.h"
#include "client/pages/home/g_gomoku/gomoku_end_game_overlay.h"
#include "client/pages/templates/duo_game_page.h"
#include "engine/ui/texture_rect.h"
#include "game/g_gomoku/g_gomoku.h"
#include "game/g_gomoku/gomoku_board.h"
#include "game/winner_line.h"

namespace app {

class GGomokuPage : public DuoGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_gomoku/g_gomoku_page";
  static constexpr const char* GAME_NAME = "g_gomoku";
  // Turns of the spinner per second.
  static constexpr double SPIN_SPEED = 1.0;

  GGomokuPage();
  ~GGomokuPage() override;

  // --- components ---
  GGomoku* _game = nullptr;
  GomokuBoard* _board = nullptr;
  WinnerLine* _winner_line = nullptr;
  engine::Control* _thinking_rect = nullptr;
  engine::TextureRect* _loading_icon = nullptr;
  GomokuConfigOverlay* _gomoku_config_overlay = nullptr;
  GomokuEndGameOverlay* _gomoku_endgame_overlay = nullptr;

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  bool _undo_game() override;
  void _on_player_switched(int seat) override;
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  void _set_thinking(bool on);
};

}  // namespace app
