#include "global/services/random_manager.h"

#include <random>

#include "engine/core/log.h"
#include "engine/scene2d/cpu_particles_2d.h"

namespace app {

RandomManager::RandomManager(std::optional<uint64_t> seed)
    : engine::Node("RandomManager"), _seed(seed ? *seed : system_seed()) {
  engine::log_info("Random seed: %llu", (unsigned long long)_seed);
  // The particles draw from the same seed, through a stream of their own.
  engine::CPUParticles2D::set_default_seed(seed_for("particles"));
}

engine::Random& RandomManager::stream(const std::string& name) {
  auto it = _streams.find(name);
  if (it == _streams.end()) it = _streams.emplace(name, engine::Random(seed_for(name))).first;
  return it->second;
}

uint64_t RandomManager::system_seed() {
  // Only the seed comes from <random>; every draw after it is ours.
  std::random_device rd;
  return (uint64_t(rd()) << 32) ^ rd();
}

}  // namespace app
