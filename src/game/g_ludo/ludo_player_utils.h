#pragma once
// Ludo's four seats and their palette colours: P1 colour 1, P2 colour 3, P3 colour 2, P4
// colour 4 (not the two-player order), white for anything else.
#include "engine/core/math.h"
#include "global/services/palettes/palette.h"

namespace app {

class LudoPlayerUtils {
 public:
  static engine::Color get_modulate(const Palette& palette, int player) {
    switch (player) {
      case 1:
        return palette.color_1;
      case 2:
        return palette.color_3;
      case 4:
        return palette.color_2;
      case 8:
        return palette.color_4;
      default:
        return engine::colors::kWhite;
    }
  }
};

}  // namespace app
