/*
 * Picks a seat's colour from the palette in force, or from a default-constructed Palette when
 * there is no manager or no palette.
 */
#include "game/player_utils.h"

#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"

namespace app {

engine::Color PlayerUtils::get_modulate(int player) {
  if (player != Player::P1 && player != Player::P2) return engine::colors::kWhite;
  const PaletteManager* palettes = PaletteManager::instance();
  // The conditional yields a temporary Ref, which this const reference keeps alive until the
  // function returns.
  const engine::Ref<Palette>& palette =
      palettes ? palettes->get_palette_in_force() : engine::Ref<Palette>();
  const Palette defaults;
  const Palette& p = palette ? *palette : defaults;
  return player == Player::P1 ? p.color_1 : p.color_2;
}

}  // namespace app
