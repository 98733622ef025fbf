#pragma once
// The arithmetic of Dino without nodes: the collision layers, the duck in the air, the score
// and the time scale it sets, and the record.
#include <optional>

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

enum class State { IDLE = 0, RUN = 1, JUMP = 2, DUCK = 3, DEAD = 4 };
enum class Event { RUN, JUMP, DUCK, DIE, RESTART, REVIVE };

// One move of the dinosaur's state machine; `needs_ground`: only while its area overlaps the
// ground. Pairs not listed are ignored (a duck in JUMP changes the fall, not the state).
struct Transition {
  State from;
  Event event;
  State to;
  bool needs_ground = false;
};
inline constexpr Transition TRANSITIONS[] = {
    {State::IDLE, Event::JUMP, State::JUMP},       {State::RUN, Event::JUMP, State::JUMP, true},
    {State::RUN, Event::DUCK, State::DUCK},        {State::RUN, Event::DIE, State::DEAD},
    {State::RUN, Event::RESTART, State::IDLE},     {State::JUMP, Event::RUN, State::RUN, true},
    {State::JUMP, Event::DIE, State::DEAD},        {State::JUMP, Event::RESTART, State::IDLE},
    {State::DUCK, Event::JUMP, State::JUMP, true}, {State::DUCK, Event::RUN, State::RUN},
    {State::DUCK, Event::DIE, State::DEAD},        {State::DUCK, Event::RESTART, State::IDLE},
    {State::DEAD, Event::RESTART, State::IDLE},    {State::DEAD, Event::REVIVE, State::RUN},
};

// Where `event` takes the dinosaur from `from`, or nothing.
constexpr std::optional<State> next_state(State from, Event event, bool on_ground) {
  for (const Transition& t : TRANSITIONS)
    if (t.from == from && t.event == event) {
      if (t.needs_ground && !on_ground) return std::nullopt;
      return t.to;
    }
  return std::nullopt;
}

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
