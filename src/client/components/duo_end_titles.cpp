#include "client/components/duo_end_titles.h"

#include "game/game_values.h"
#include "global/services/ribbon/ribbon_manager.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

namespace {
void play(const char* sound) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
}
}  // namespace

void show_duo_end_title(EndGameOverlay& overlay, const engine::Dictionary& data, bool tie_first) {
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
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

}  // namespace app
