/*
 * Loads both mark pictures on the first call of get_icon, whichever seat it asks for, and hands
 * out the same two textures from then on; any other seat value gets a null texture.
 */
#include "game/g_tic_tac_toe/t3_player_utils.h"

#include "engine/io/paths.h"

namespace app {

namespace {
// Drawn once, at the size the cells show them.
constexpr int kPictureSize = 256;

engine::Ref<engine::Texture> load(const char* path) {
  return engine::Texture::load_svg(engine::globalize_path(path), kPictureSize, kPictureSize);
}
}  // namespace

engine::Ref<engine::Texture> T3PlayerUtils::get_icon(int player) {
  static const engine::Ref<engine::Texture> cross = load("res://game/g_tic_tac_toe/t3_cross.svg");
  static const engine::Ref<engine::Texture> circle = load("res://game/g_tic_tac_toe/t3_circle.svg");
  if (player == Player::P1) return cross;
  if (player == Player::P2) return circle;
  return nullptr;
}

}  // namespace app
