#pragma once
// The face of one Minesweeper cell, under its cover: tinted from the game's colour ramp by its
// value (0 empty, 1 to 8 a digit, 9 the mine picture). A tap on it asks for a chord.
#include "engine/render/gradient.h"
#include "engine/render/style_box.h"
#include "engine/ui/base_button.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class MsTile : public engine::BaseButton, public PaletteReceiver {
 public:
  static constexpr float SIZE = 48;
  static constexpr int OUTLINE_SIZE = 3;
  static constexpr int FONT_SIZE = 34;

  explicit MsTile(int row = 0, int col = 0, engine::Ref<engine::Gradient> gradient = nullptr);

  int row = 0;
  int col = 0;

  int get_value() const { return _value; }
  // 0 to 9; anything else logs "Invalid value" and leaves the tile as it was.
  void set_value(int value);
  // The colour ramp (shared with the game); renews the look.
  void set_gradient(engine::Ref<engine::Gradient> gradient);
  // Renews the look from the ramp (after its stops changed).
  void refresh();

  engine::Color get_color() const { return _color; }
  engine::Color get_digit_color() const { return _digit_color; }
  engine::Color get_outline_color() const { return _outline_color; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  int _value = 0;
  engine::Ref<engine::Gradient> _gradient;
  engine::Color _color;
  engine::Color _digit_color;
  engine::Color _outline_color;
  engine::Ref<engine::StyleBoxFlat> _box;
};

}  // namespace app
