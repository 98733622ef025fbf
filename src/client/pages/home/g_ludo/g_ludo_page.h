#pragma once
// The Ludo page: the board in the middle, each seat's die beside its home corner (P1 top left,
// then clockwise), and a finish button that shows once a person's seat has finished. The
// configuration panel offers the saved game when there is one; a restart withdraws it.
#include <array>

#include "client/pages/home/g_ludo/ludo_config_overlay.h"
#include "client/pages/home/g_ludo/ludo_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/button.h"
#include "game/g_ludo/g_ludo.h"

namespace app {

class GLudoPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_ludo/g_ludo_page";
  static constexpr const char* GAME_NAME = "g_ludo";

  GLudoPage();
  ~GLudoPage() override;

  // --- components ---
  GLudo* _game = nullptr;
  LudoBoard* _board = nullptr;
  std::array<DiceRoller*, 4> _dice{};
  Ribbon* _ribbon = nullptr;
  engine::Button* _finish_button = nullptr;
  LudoConfigOverlay* _ludo_config_overlay = nullptr;
  LudoEndGameOverlay* _ludo_endgame_overlay = nullptr;

  void _ready() override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  void _place();
};

}  // namespace app
