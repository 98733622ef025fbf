#pragma once
// A game's layered icon: seven white pictures from the game's description, each tinted by the
// palette (layers 1 to 4 the accents, then the text, icon and background colours) and stacked
// in the description's layer order, its first entry at the back. With the draw caches on, the
// layers are composited once into one picture at the size the icon shows (each picture
// rasterised at that size), made again when a colour, the order or the size changes.
#include <array>
#include <cstdint>

#include "engine/ui/texture_rect.h"
#include "game/game_info.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class GameIcon : public engine::Control, public PaletteReceiver {
 public:
  static constexpr int LAYER_COUNT = 7;

  explicit GameIcon(std::string name = "GameIcon");

  // The game (required): set before the icon is ready, or later to show another game.
  void set_game_info(engine::Ref<GameInfo> info);
  const engine::Ref<GameInfo>& get_game_info() const { return _game_info; }

  // Layer pictures by layer number 1 to 7 (scene data; index = number - 1).
  std::array<engine::TextureRect*, LAYER_COUNT> layers{};
  engine::TextureRect* get_layer(int number) const;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _draw(engine::Canvas& canvas) override;
  // Off the screen it draws nothing.
  bool draws_at_transform() const override { return false; }

 private:
  void _show_game();
  void _order_layers();

  // The layers' pictures stacked and tinted, `pixels` wide and high.
  engine::Ref<engine::Texture> _compose(engine::Vector2i pixels) const;

  engine::Ref<GameInfo> _game_info;
  uint64_t _order_wait = 0;
  engine::Ref<engine::Texture> _picture;
  uint64_t _picture_key = 0;
};

}  // namespace app
