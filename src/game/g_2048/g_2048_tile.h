#pragma once
// One numbered tile of the 2048 board: a rounded square coloured from a three-stop gradient by
// its index, with its value in an outlined label. Drawn around its own origin, so scaling it
// grows it from its centre.
#include <string>

#include "engine/core/math.h"
#include "engine/render/gradient.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/node_2d.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class G2048Tile : public engine::Node2D, public PaletteReceiver {
 public:
  static constexpr int MAX_INDEX = 17;
  static constexpr float SIZE = 140;
  static constexpr float CORNER_RADIUS = 16;
  static constexpr int OUTLINE_SIZE = 8;

  G2048Tile();

  // --- Resources: the palette sets the stops to colour 3, colour 2 and colour 1 ---------------
  engine::Ref<engine::Gradient> gradient;
  int normal_font_size = 48;
  // From five digits on (16384 and above).
  int small_font_size = 36;

  void set_index(int index);
  int get_index() const { return _index; }
  // The gradient at (index - 1) / 16: the tile 2 takes the first stop, 131072 and above the last.
  engine::Color get_color() const { return _color; }

  // The value label.
  const std::string& get_label_text() const { return _text; }
  int get_label_font_size() const;
  engine::Color get_label_color() const { return _font_color; }
  engine::Color get_label_outline_color() const { return _outline_color; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  void _refresh();

  int _index = 1;
  std::string _text = "2";
  engine::Color _color;
  engine::Color _font_color;
  engine::Color _outline_color;
  engine::Ref<engine::StyleBoxFlat> _box;
};

}  // namespace app
