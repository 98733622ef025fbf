#pragma once
// The arithmetic of Fall Down without nodes: the modes and their records, the rising speed,
// the spacing of the rows placed during play and the steering keys.
#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "game/mode.h"

namespace app::fd {

// The mode of start data {"mode": Mode::ENDLESS}; anything else is the normal mode.
engine::Ref<Mode> mode_of(const engine::Dictionary& data);

// The rising speed after `delta` seconds: it grows by `increment` px/s² in the normal mode
// and stays in the endless one.
inline double rising_speed_after(double speed, double delta, bool endless, double increment) {
  return endless ? speed : speed + increment * delta;
}

// How far below the bottom row a recycled brick goes: the separation grown with the speed.
inline double row_spacing(double separation, double speed, double init_speed) {
  return init_speed > 0 ? separation * (speed / init_speed) : separation;
}

// The direction after a steering key: a press points its way; a release points the other
// way while that key is still held, else nowhere.
inline int direction_after_key(bool left, bool pressed, bool other_held) {
  if (pressed) return left ? -1 : 1;
  if (!other_held) return 0;
  return left ? 1 : -1;
}

engine::Dictionary default_record();
// The stored best of a mode, 0 when missing or not a number.
double best_of(const engine::Dictionary& record, const engine::Ref<Mode>& mode);
void set_best(engine::Dictionary& record, const engine::Ref<Mode>& mode, double score);

}  // namespace app::fd
