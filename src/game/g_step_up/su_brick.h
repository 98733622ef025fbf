#pragma once
// One brick of Step Up's staircase: a unit square scaled to the brick's size, so its scale is
// its width and height in pixels.
#include "engine/scene2d/sprite_2d.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SuBrick : public engine::Sprite2D, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "game/g_step_up/su_brick";
  static constexpr float WIDTH = 96;
  static constexpr float HEIGHT = 56;

  explicit SuBrick(std::string name = "SuBrick");

  void apply_palette(const engine::Ref<Palette>& palette) override;
};

// The white unit square the bricks, the player and its eye are drawn with.
std::shared_ptr<engine::Texture> su_unit_texture();

}  // namespace app
