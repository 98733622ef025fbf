#include "client/pages/home/g_tic_tac_toe/t3_config_overlay.h"

#include "engine/io/paths.h"
#include "engine/render/texture.h"

namespace app {

namespace {
// The marks at the size of the panel's seat buttons.
engine::Ref<engine::Texture> small_mark(const char* path) {
  return engine::Texture::load_svg(engine::globalize_path(path), 40, 40);
}
}  // namespace

T3ConfigOverlay::T3ConfigOverlay(std::string name) : TurnConfigOverlay(std::move(name)) {
  title = ":G_TIC_TAC_TOE_TITLE";
}

void T3ConfigOverlay::_ready() {
  TurnConfigOverlay::_ready();
  // The seats show their marks.
  static const engine::Ref<engine::Texture> cross =
      small_mark("res://game/g_tic_tac_toe/t3_cross.svg");
  static const engine::Ref<engine::Texture> circle =
      small_mark("res://game/g_tic_tac_toe/t3_circle.svg");
  _p1_toggle->set_icon(cross);
  _p2_toggle->set_icon(circle);
}

}  // namespace app
