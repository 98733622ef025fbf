#include "engine/input/input_injector.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace engine {

using Kind = InputDispatcher::ActionKind;

void InputInjector::tap(Vector2 position, int index, double hold) {
  if (hold <= 0) {
    _d.pointer_down(index, position);
    _d.pointer_up(index, position);
    return;
  }
  const double t = _d.now();
  _d.schedule_pointer(t, Kind::kDown, index, position);
  _d.schedule_pointer(t + hold, Kind::kUp, index, position);
}

double InputInjector::drag(std::span<const Vector2> path, double duration, int index, double step) {
  const double t0 = _d.now();
  if (path.empty()) {
    log_error("drag: empty path");
    return t0;
  }
  duration = std::max(0.0, duration);
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += path[i - 1].distance_to(path[i]);

  _d.schedule_pointer(t0, Kind::kDown, index, path.front());
  const int moves = step > 0 ? std::max(1, int(std::ceil(duration / step - 1e-9))) : 1;
  size_t seg = 1;
  float seg_start = 0;  // arc length where segment `seg` starts
  for (int m = 1; m <= moves; ++m) {
    const double f = double(m) / moves;
    const float want = float(f) * total;
    while (seg + 1 < path.size() && seg_start + path[seg - 1].distance_to(path[seg]) < want) {
      seg_start += path[seg - 1].distance_to(path[seg]);
      ++seg;
    }
    Vector2 p = path.back();
    if (path.size() > 1 && m < moves) {
      const float len = path[seg - 1].distance_to(path[seg]);
      p = len > 0 ? path[seg - 1].lerp(path[seg], (want - seg_start) / len) : path[seg];
    }
    _d.schedule_pointer(t0 + f * duration, Kind::kMove, index, p);
  }
  _d.schedule_pointer(t0 + duration, Kind::kUp, index, path.back());
  return t0 + duration;
}

double InputInjector::drag_timed(std::span<const std::pair<double, Vector2>> samples, int index) {
  const double t0 = _d.now();
  if (samples.empty()) {
    log_error("drag: no samples");
    return t0;
  }
  _d.schedule_pointer(t0 + samples.front().first, Kind::kDown, index, samples.front().second);
  for (size_t i = 1; i < samples.size(); ++i)
    _d.schedule_pointer(t0 + samples[i].first, Kind::kMove, index, samples[i].second);
  _d.schedule_pointer(t0 + samples.back().first, Kind::kUp, index, samples.back().second);
  return t0 + samples.back().first;
}

}  // namespace engine
