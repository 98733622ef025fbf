#pragma once
// A progress bar that counts time down in the palette's colours: its fill takes the gradient's
// colour at the value's fraction of the range, on every change of value (and when ready). The
// palette recolours the gradient's first three stops (color_1, color_2, color_3); the fill
// follows at the next change of value. A bar without a range (min == max) counts as empty.
#include "engine/render/gradient.h"
#include "engine/render/style_box.h"
#include "engine/ui/progress_bar.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class TimeBar : public engine::ProgressBar, public PaletteReceiver {
 public:
  explicit TimeBar(std::string name = "TimeBar");

  // At least three stops (scene data); by default color_1, color_2, color_3 at 0, 0.5 and 1.
  engine::Ref<engine::Gradient> gradient;

  // (value - min) / (max - min), 0 without a range.
  double get_fraction() const;
  // The fill's colour now.
  engine::Color get_tint() const { return _fill_style->get_bg_color(); }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 protected:
  void _value_changed(double value) override;

 private:
  void _update_tint();

  engine::Ref<engine::StyleBoxFlat> _fill_style;
};

}  // namespace app
