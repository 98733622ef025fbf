#pragma once
// A seeded monkey: random taps, drags, swipes, key presses and back requests across whatever is
// on screen, reproducible for a seed. Crashes and sanitizer reports are what it looks for.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/util/random.h"

namespace engine {
class SceneTree;
class InputInjector;
}  // namespace engine

namespace engine::testing {

struct MonkeyOptions {
  uint64_t seed = 1;
  int events = 1000;
  // Frames between events (at least one, so every event is dispatched on its own).
  int min_gap_frames = 1;
  int max_gap_frames = 6;
  // Asked before each back request; unset, back requests are always sent.
  std::function<bool()> allow_back;
  // Asked of each tap point and drag start; a refused point is drawn again (a few times, then
  // the event is a key press). Unset, every point is allowed.
  std::function<bool(Vector2)> allow_point;
  // Asked after each event; false stops the run there.
  std::function<bool()> keep_going;
};

class Monkey {
 public:
  Monkey(SceneTree& tree, InputInjector& injector, MonkeyOptions options);
  ~Monkey();
  // Sends every event; returns how many were sent.
  Task<int> run();
  // The event being sent now (printed when something goes wrong).
  int current_event() const { return _current; }
  uint64_t seed() const { return _options.seed; }
  // On a crash, an abort or a sanitizer report, prints the seed and the event number first.
  void install_crash_report();

 private:
  void send_one();
  SceneTree& _tree;
  InputInjector& _injector;
  MonkeyOptions _options;
  Random _rng;
  int _current = 0;
};

}  // namespace engine::testing
