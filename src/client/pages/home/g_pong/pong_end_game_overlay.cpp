/*
 * Fills the end panel from the result, where a missing `won` counts as a defeat.
 */
#include "client/pages/home/g_pong/pong_end_game_overlay.h"

#include "game/g_pong/pong_player_utils.h"
#include "global/services/ribbon/ribbon_manager.h"

namespace app {

void PongEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  if (data.get("won", false).as_bool(false)) {
    set_title(":VICTORY");
    if (RibbonManager* ribbon = RibbonManager::instance()) ribbon->emit_center();
  } else {
    set_title(":DEFEAT");
  }
  const int64_t p1 = data.get("p1_score", int64_t(0)).as_int(0);
  const int64_t p2 = data.get("p2_score", int64_t(0)).as_int(0);
  // The disc follows the points, not `won`, so against the bot it may show the bot's colour. Equal
  // scores would give P2's.
  _winner_rect->set_self_modulate(PongPlayerUtils::get_modulate(p1 > p2 ? Player::P1 : Player::P2));
  _p1_panel->set_score(p1);
  _p2_panel->set_score(p2);
}

}  // namespace app
