#pragma once
// A game's layered icon: seven white pictures from the game's description, each tinted by the
// palette (layers 1 to 4 the accents, then the text, icon and background colours) and stacked
// in the description's layer order, its first entry at the back.
#include <array>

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

 private:
  void _show_game();
  void _order_layers();

  engine::Ref<GameInfo> _game_info;
  uint64_t _order_wait = 0;
};

}  // namespace app
