/*
 * Counts the remaining time down by the process or physics delta and emits a signal when it runs
 * out, with a negative remainder meaning stopped.
 */
#include "engine/core/timer.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-7;
}

void Timer::start(double time) {
  if (time > 0) wait_time = time;
  _left = wait_time;
}

void Timer::_ready() {
  if (autostart) start();
}

void Timer::_process(double delta) {
  if (!process_in_physics) advance(delta);
}

void Timer::_physics_process(double delta) {
  if (process_in_physics) advance(delta);
}

void Timer::advance(double delta) {
  if (_left < 0 || _paused) return;
  _left -= delta;
  if (_left > kTimeEpsilon) return;
  if (one_shot) {
    _left = -1;
  } else {
    // Keep the remainder so a repeating timer does not drift.
    _left += wait_time;
    // A step longer than the period, say 0.35 against 0.1, leaves -0.15, which would read as
    // stopped.
    if (_left <= kTimeEpsilon) _left = wait_time;
  }
  timeout.emit();
}

}  // namespace engine
