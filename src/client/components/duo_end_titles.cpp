/*
 * Turns a round's result into a title, a sound and, for a win, a ribbon, and prepares the end
 * panel of turn games.
 */
#include "client/components/duo_end_titles.h"

#include "client/pages/templates/duo_game_page.h"
#include "game/game_values.h"
#include "global/services/ribbon/ribbon_manager.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

namespace {
void play(const char* sound) {
  // Without a sound manager the title still changes, just silently.
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
}
}  // namespace

void show_duo_end_title(EndGameOverlay& overlay, const engine::Dictionary& data, bool tie_first) {
  // A missing winner reads as NONE, so with tie_first it counts as a draw.
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
  // Tested before "won", so a draw never reaches the victory branch when tie_first is set.
  if (tie_first && winner == Player::NONE) {
    overlay.set_title(":TIED");
    play("tied");
  } else if (data.get("won", false).as_bool(false)) {
    overlay.set_title(":VICTORY");
    play("won");
    if (RibbonManager* ribbon = RibbonManager::instance()) ribbon->emit_center();
  } else {
    overlay.set_title(":DEFEAT");
    play("lost");
  }
}

engine::TextureRect* build_duo_end_panel(EndGameOverlay& overlay) {
  // A starting title, which show_duo_end_title replaces with the round's result.
  overlay.set_title(":VICTORY");
  overlay._revive_button->set_visible(false);
  auto* disc = overlay._content->add_new_child<engine::TextureRect>("WinnerRect");
  disc->set_texture(DuoGamePage::disc_texture());
  // Lets the 96-unit minimum height below set the disc's size instead of the texture's own
  // dimensions.
  disc->set_ignore_texture_size(true);
  disc->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  disc->set_custom_minimum_size({0, 96});
  disc->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return disc;
}

}  // namespace app
