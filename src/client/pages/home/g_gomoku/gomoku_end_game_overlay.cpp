#include "client/pages/home/g_gomoku/gomoku_end_game_overlay.h"

#include "client/components/duo_end_titles.h"
#include "client/pages/templates/duo_game_page.h"
#include "game/g_gomoku/gomoku_player_utils.h"

namespace app {

GomokuEndGameOverlay::GomokuEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  set_title(":VICTORY");
  _revive_button->set_visible(false);
  _winner_rect = _content->add_new_child<engine::TextureRect>("WinnerRect");
  _winner_rect->set_texture(DuoGamePage::disc_texture());
  _winner_rect->set_ignore_texture_size(true);
  _winner_rect->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _winner_rect->set_custom_minimum_size({0, 96});
  _winner_rect->set_mouse_filter(engine::Control::kMouseFilterIgnore);
}

void GomokuEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  show_duo_end_title(*this, data, false);
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
  _winner_rect->set_self_modulate(GomokuPlayerUtils::get_modulate(winner));
}

}  // namespace app
