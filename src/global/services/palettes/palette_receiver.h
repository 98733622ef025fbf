#pragma once
// A node that paints itself from the palette in force. The palette service finds it with a cast
// when it joins the tree and hands it the palette then, when it is ready, and on every change;
// nothing else registers it.
#include "engine/core/object.h"

namespace app {

class Palette;

class PaletteReceiver {
 public:
  virtual ~PaletteReceiver() = default;
  virtual void apply_palette(const engine::Ref<Palette>& palette) = 0;
};

}  // namespace app
