/*
 * Builds the shared two-player end panel and, on each render, sets its title and tints the disc by
 * the winner.
 */
#include "client/pages/home/g_gomoku/gomoku_end_game_overlay.h"

#include "client/components/duo_end_titles.h"
#include "game/g_gomoku/gomoku_player_utils.h"

namespace app {

GomokuEndGameOverlay::GomokuEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  _winner_rect = build_duo_end_panel(*this);
}

void GomokuEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  show_duo_end_title(*this, data, false);
  // A missing winner entry counts as Player::NONE.
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
  _winner_rect->set_self_modulate(GomokuPlayerUtils::get_modulate(winner));
}

}  // namespace app
