#pragma once
// The notification dot on a button: a round badge in the palette's first accent. Its owner shows
// or hides it.
#include "engine/ui/control.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class Badge : public engine::Control, public PaletteReceiver {
 public:
  explicit Badge(std::string name = "Badge", float diameter = 24);

  // A hidden badge over the top right corner of `button`.
  static Badge* add_to_corner(engine::Control* button, std::string name = "Badge");

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;
};

}  // namespace app
