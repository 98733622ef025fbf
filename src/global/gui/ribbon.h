#pragma once
// The celebration ribbon: one burst of confetti strips in the app's four accent colours, shot
// upwards and falling back. One-shot: `finished` fires when the last strip has fallen.
#include "engine/scene2d/cpu_particles_2d.h"

namespace app {

class Ribbon : public engine::CPUParticles2D {
 public:
  static constexpr const char* PATH = "global/gui/ribbon";

  Ribbon();

  // Fires the burst again from the start.
  void fire() { restart(); }
};

}  // namespace app
