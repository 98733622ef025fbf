#pragma once
// A burst of sparks that fly out in every direction, slow down, shrink and fade: the effect a
// game shows where something pops. One-shot and idle until fired (restart()); tint it with its
// modulate.
#include "engine/scene2d/cpu_particles_2d.h"

namespace app {

class BoomParticles : public engine::CPUParticles2D {
 public:
  static constexpr const char* PATH = "resources/particles/boom_particles";

  explicit BoomParticles(std::string name = "BoomParticles");
};

}  // namespace app
