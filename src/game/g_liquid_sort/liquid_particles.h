#pragma once
// The splash of a pour: a one-shot burst of droplets thrown up and out of the target's mouth,
// falling back under gravity and fading. The board tints it with the poured colour and fires it.
#include "engine/scene2d/cpu_particles_2d.h"

namespace app {

class LiquidParticles : public engine::CPUParticles2D {
 public:
  LiquidParticles();
};

}  // namespace app
