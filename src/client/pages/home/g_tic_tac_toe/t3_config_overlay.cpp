#include "client/pages/home/g_tic_tac_toe/t3_config_overlay.h"

#include "game/g_tic_tac_toe/t3_player_utils.h"

namespace app {

T3ConfigOverlay::T3ConfigOverlay(std::string name) : TurnConfigOverlay(std::move(name)) {
  title = ":G_TIC_TAC_TOE_TITLE";
}

void T3ConfigOverlay::_ready() {
  TurnConfigOverlay::_ready();
  // The seats show their marks.
  _p1_toggle->set_icon(T3PlayerUtils::get_icon(Player::P1));
  _p2_toggle->set_icon(T3PlayerUtils::get_icon(Player::P2));
}

}  // namespace app
