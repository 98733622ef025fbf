/*
 * Scrolls a fixed set of tiles endlessly by moving those that leave on the left to the right end.
 * Tiles must be added before `_ready`, which collects the list that `advance` and `apply_palette`
 * walk.
 */
#include "game/g_horse/horse_ground.h"

#include "engine/render/texture.h"
#include "game/g_horse/horse_art.h"
#include "global/services/palettes/palette.h"

namespace app {

HorseGround::HorseGround(std::string name) : engine::Node2D(std::move(name)) {}

void HorseGround::add_tiles(int count) {
  auto texture = engine::Texture::from_svg_text(horse_art::ground_tile_svg(), int(TILE_WIDTH),
                                                horse_art::TILE_HEIGHT);
  const int first = get_child_count();
  for (int i = 0; i < count; ++i) {
    auto* tile = add_new_child<engine::Sprite2D>("Tile" + std::to_string(first + i));
    tile->set_texture(texture);
    // Six tiles start at -792, -396, 0, 396, 792 and 1188. Counting from `first` lets a second
    // call continue the row.
    tile->set_position({HorseRules::WRAP_X + TILE_WIDTH * float(first + i), 0});
  }
}

void HorseGround::_ready() {
  _tiles.clear();
  for (int i = 0; i < get_child_count(); ++i)
    if (auto* s = dynamic_cast<engine::Sprite2D*>(get_child(i))) _tiles.push_back(s);
}

void HorseGround::advance() {
  const int n = int(_tiles.size());
  for (engine::Sprite2D* tile : _tiles) {
    engine::Vector2 p = tile->get_position();
    p.x -= step;
    // With six tiles, the one at -792 steps to -812 and wraps to 1564, exactly 396 right of the
    // last, now at 1168.
    if (HorseRules::wrap_tile(p.x, n)) {
      engine::Vector2 s = tile->get_scale();
      s.x *= _random->below(2) ? -1.0f : 1.0f;
      tile->set_scale(s);
    }
    tile->set_position(p);
  }
}

void HorseGround::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (engine::Sprite2D* tile : _tiles) tile->set_self_modulate(palette->text_color);
}

}  // namespace app
