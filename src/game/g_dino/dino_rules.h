#pragma once
// The arithmetic of Dino without nodes: the collision layers, the duck in the air, the score
// and the time scale it sets, and the record.
#include "engine/core/variant.h"

namespace app {

// Collision-layer bits; a body's layer is compared with them for equality.
struct DinoLayers {
  static constexpr uint32_t NONE = 0;
  static constexpr uint32_t DINO = 1;
  static constexpr uint32_t GROUND = 2;
  static constexpr uint32_t OBSTACLES = 4;
};

namespace dino {

inline constexpr double SCORE_PER_SECOND = 5;

// A duck in the air: a speed below `force_fall_speed` (rising, or falling slower) gains it.
inline float duck_speed(float vertical_speed, float force_fall_speed) {
  return vertical_speed < force_fall_speed ? vertical_speed + force_fall_speed : vertical_speed;
}

// The score after `delta` seconds of game time.
inline double score_after(double score, double delta) {
  return score + SCORE_PER_SECOND * delta;
}

// The global time scale at `score`.
inline double time_scale(double score, double normalizer) {
  return normalizer > 0 ? 1 + score / normalizer : 1;
}

engine::Dictionary default_record();
// The stored best, 0 when missing or not a number.
double best_of(const engine::Dictionary& record);

}  // namespace dino
}  // namespace app
