/*
 * Makes a brick by stretching one white pixel to the brick's size and letting the palette tint it.
 */
#include "game/g_step_up/su_brick.h"

#include "engine/render/texture.h"
#include "global/services/palettes/palette.h"

namespace app {

std::shared_ptr<engine::Texture> su_unit_texture() {
  // Built on the first call and kept, so later callers share one texture.
  static const std::shared_ptr<engine::Texture> texture = engine::Texture::from_svg_text(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" height=\"1\">"
      "<rect width=\"1\" height=\"1\" fill=\"#fff\"/></svg>",
      1, 1);
  return texture;
}

SuBrick::SuBrick(std::string name) : engine::Sprite2D(std::move(name)) {
  set_texture(su_unit_texture());
  set_scale({WIDTH, HEIGHT});
}

void SuBrick::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) set_self_modulate(palette->color_4);
}

}  // namespace app
