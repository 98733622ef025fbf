#include "client/pages/home/home_page.h"

#include "client/components/background.h"
#include "global/services/music/bgm_player.h"

namespace app {

HomePage::HomePage() : Page("HomePage", PATH) {
  add_new_child<Background>();
  _games_tab = add_new_child<GamesTab>();
  _games_tab->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
}

void HomePage::_ready() {
  Page::_ready();
  if (BgmPlayer* bgm = BgmPlayer::instance(); bgm && !bgm->is_playing()) bgm->play();
}

}  // namespace app
