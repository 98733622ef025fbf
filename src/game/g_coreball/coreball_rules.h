#pragma once
// The rules of Coreball without nodes: the tables by difficulty, where the starting pins stand
// and where queued pins wait, the reward and the record of the most pins per difficulty.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace app::coreball {

inline constexpr float CORE_RADIUS = 240;  // where the pins' heads stand from the core's centre
inline constexpr float PIN_HEAD_RADIUS = 14;
inline constexpr float QUEUE_PIN_SPACING = 50;
inline constexpr float PIN_FLYING_SPEED = 800;

struct Level {
  int target = 12;
  int starting_pins = 2;
  double core_speed = 1.0;  // rad/s, clockwise on the screen
};
// The level of a difficulty value (0 easy, 1 moderate, 2 hard); others read as moderate.
Level level_of(int difficulty);
// A difficulty value from start data: 0 to 2, anything else moderate.
int difficulty_of(const engine::Variant& value);

struct Placement {
  engine::Vector2 position;
  float rotation = 0;
};
// Starting pin i of n in the turning container: at angle 2πi/n from its x axis, at the core
// radius, turned so that the pin at a quarter turn (below the core) stands upright.
Placement starting_pin(int i, int n);
// The slot of the queued pin at `index` (the front is 0) in the queue container.
engine::Vector2 queue_slot(int index);

struct Reward {
  double coins = 0;  // paid rounded down
  int64_t pulls = 0;
};
Reward reward(int pins_attached, int target, int difficulty);

// The record {"0": most pins, "1": ..., "2": ...}.
engine::Dictionary default_record();
// The record of a difficulty; a missing entry or one that is no number reads 0.
double best_of(const engine::Dictionary& record, int difficulty);
void set_best(engine::Dictionary& record, int difficulty, int64_t pins);

}  // namespace app::coreball
