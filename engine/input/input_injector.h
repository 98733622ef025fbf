#pragma once
// Headless input for tests and the scenario runner. Everything goes through the dispatcher's
// own path (pointer state, velocity, queue), so injected input behaves as real input does.
// Positions are in design units; times are on the dispatcher's clock. Injected events are
// dispatched in the next frame's input phase; drags spread their moves over the frames their
// timestamps fall in.
#include <span>
#include <string_view>
#include <utility>

#include "engine/input/input_dispatcher.h"

namespace engine {

class InputInjector {
 public:
  explicit InputInjector(InputDispatcher& dispatcher) : _d(dispatcher) {}

  InputDispatcher& dispatcher() { return _d; }

  // A finger down and up at one point; with `hold` > 0 the release comes that much later.
  void tap(Vector2 position, int index = 0, double hold = 0);
  void press(Vector2 position, int index = 0) { _d.pointer_down(index, position); }
  void move(Vector2 position, int index = 0) { _d.pointer_move(index, position); }
  void release(Vector2 position, int index = 0) { _d.pointer_up(index, position); }
  // Releases at the finger's last position.
  void release(int index = 0) { _d.pointer_up(index, _d.get_touch_position(index)); }

  // Down at the path's first point, through the path at constant speed over `duration`
  // seconds (a move every `step` seconds), up at its last point. Returns the time the
  // release is due.
  double drag(std::span<const Vector2> path, double duration, int index = 0,
              double step = 1.0 / 60.0);
  double drag(Vector2 from, Vector2 to, double duration, int index = 0, double step = 1.0 / 60.0) {
    const Vector2 pts[2] = {from, to};
    return drag(pts, duration, index, step);
  }
  // Down at the first sample, moves at the others, up at the last; each sample is (seconds
  // from now, position).
  double drag_timed(std::span<const std::pair<double, Vector2>> samples, int index = 0);

  // Keys by SDL key name ("Left", "Space", "Return", "Escape", "A"); false for an unknown name.
  bool key_press(std::string_view name, KeyModifiers mods = {}, bool echo = false) {
    return _d.key_by_name(name, true, echo, mods);
  }
  bool key_release(std::string_view name, KeyModifiers mods = {}) {
    return _d.key_by_name(name, false, false, mods);
  }
  // Press and release.
  bool key_tap(std::string_view name, KeyModifiers mods = {}) {
    return key_press(name, mods) && key_release(name, mods);
  }
  void text(std::string_view utf8) { _d.text(std::string(utf8)); }
  // The phone's back key (pressed and released).
  void back() { key_tap("AC Back"); }

 private:
  InputDispatcher& _d;
};

}  // namespace engine
