#pragma once
// One tile of the Klotski board, centred on its position: a square button as the touch area and
// either a rounded numbered panel or its piece of the board's picture. The board is its parent.
#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/scene2d/node_2d.h"
#include "engine/ui/button.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class KlotskiTile : public engine::Node2D, public PaletteReceiver {
 public:
  KlotskiTile();

  int row = 0;
  int col = 0;
  // The home cell (row-major); a number tile shows index + 1.
  int get_index() const { return _index; }
  engine::Button* get_button() const { return _button; }

  void set_size(float tile_size, int font_size);
  void set_value(int value);
  // Piece `index` of the picture: `region` in the texture's pixels.
  void set_texture(const engine::Ref<engine::Texture>& texture, int index,
                   const engine::Rect2& region);
  bool has_texture() const { return _texture != nullptr; }
  const engine::Rect2& get_region() const { return _region; }
  const std::string& get_text() const { return _text; }

  // The run that moves the tile now: an earlier run lets go of it when a later one takes it.
  uint64_t mover = 0;

  engine::Signal<KlotskiTile*> pressed;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Button* _button = nullptr;
  engine::Ref<engine::StyleBoxFlat> _panel;
  engine::Ref<engine::Texture> _texture;
  engine::Rect2 _region;
  engine::Color _font_color;
  std::string _text;
  float _size = 0;
  int _font_size = 32;
  int _index = 0;
};

}  // namespace app
