#pragma once
// One button of the Schulte grid: its number as its text, on one of a few rounded looks in the
// palette's colours (drawn at random when ready, so the grid is a patchwork). A wrong tap tints
// it red until 0.2 s after the last one.
#include <string>
#include <vector>

#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/util/random.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SchulteCell : public engine::Button, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "game/g_schulte_table/schulte_cell";
  static constexpr engine::Color ERROR_TINT{1.0f, 0.3f, 0.3f, 1.0f};
  static constexpr double ERROR_TIME = 0.2;

  // A look: the panel's palette colour and the number's.
  struct Look {
    int fill = Palette::COLOR_1;
    int text = Palette::BACKGROUND_COLOR;
  };

  explicit SchulteCell(engine::Random* random = nullptr);

  // --- exported ---
  std::vector<Look> themes = {{Palette::COLOR_1, Palette::BACKGROUND_COLOR},
                              {Palette::COLOR_2, Palette::BACKGROUND_COLOR},
                              {Palette::COLOR_3, Palette::BACKGROUND_COLOR},
                              {Palette::COLOR_4, Palette::TEXT_COLOR},
                              {Palette::TEXT_COLOR, Palette::BACKGROUND_COLOR}};

  int value = 0;
  bool is_tapped = false;

  // Names the node after the number too ("SchulteCell7"), so scenarios find it.
  void set_value(int v);
  void set_font_size(int font_size);
  void flash_error();
  bool is_flashing() const { return _error_left > 0; }
  int look_index() const { return _look; }

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  engine::Random* _random = nullptr;
  int _look = 0;
  double _error_left = 0;
  engine::Ref<engine::StyleBoxFlat> _normal;
  engine::Ref<engine::StyleBoxFlat> _pressed;
};

}  // namespace app
