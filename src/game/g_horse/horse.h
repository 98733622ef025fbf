#pragma once
// The running horse: one frame of its gallop per correct press, frame 0 after the last. It does
// not play on its own; `advance` steps it.
#include "engine/scene2d/animated_sprite_2d.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class Horse : public engine::AnimatedSprite2D, public PaletteReceiver {
 public:
  static constexpr const char* RUN = "run";

  explicit Horse(std::string name = "Horse");

  // Frame 0 of the run.
  void reset();
  // The following frame of the run, frame 0 after the last.
  void advance();

  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app
