#pragma once
// The ground under the horse: its children are the tiles (TILE_WIDTH wide, centred), collected
// when it is ready. Each advance moves them left by `step`; a tile past WRAP_X goes round to
// the far end, mirrored half of the times.
#include <vector>

#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/util/random.h"
#include "game/g_horse/horse_rules.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class HorseGround : public engine::Node2D, public PaletteReceiver {
 public:
  static constexpr float TILE_WIDTH = HorseRules::TILE_WIDTH;

  explicit HorseGround(std::string name = "HorseGround");

  // --- exported ---
  float step = 20.0f;

  // Adds `count` tiles side by side from x = WRAP_X (scene data; call before ready).
  void add_tiles(int count);
  void set_random(engine::Random* random) { _random = random; }
  void advance();
  const std::vector<engine::Sprite2D*>& tiles() const { return _tiles; }

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  std::vector<engine::Sprite2D*> _tiles;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
};

}  // namespace app
