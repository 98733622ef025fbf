#pragma once
// The burst of a popped ball: a one-shot spray of sparks in the ball's colour. The board keeps a
// pool of them and tints and fires one per popped ball.
#include "engine/scene2d/cpu_particles_2d.h"

namespace app {

class ZumaParticles : public engine::CPUParticles2D {
 public:
  static constexpr const char* PATH = "res://game/g_zuma/zuma_particles";
  ZumaParticles();
};

}  // namespace app
