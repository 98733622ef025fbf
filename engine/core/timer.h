#pragma once
// A Timer node: counts down while it can process and emits `timeout`, once or repeatedly.
#include "engine/core/node.h"

namespace engine {

class Timer : public Node {
 public:
  Timer() = default;
  explicit Timer(double wait_time, bool one_shot = true)
      : wait_time(wait_time), one_shot(one_shot) {}

  double wait_time = 1.0;
  bool one_shot = false;
  bool autostart = false;
  bool process_in_physics = false;

  void start(double time = -1);
  void stop() { _left = -1; }
  bool is_stopped() const { return _left < 0; }
  double get_time_left() const { return _left < 0 ? 0 : _left; }
  void set_paused(bool p) { _paused = p; }
  bool is_paused() const { return _paused; }

  Signal<> timeout;

  void _ready() override;
  void _process(double delta) override;
  void _physics_process(double delta) override;

 private:
  void advance(double delta);
  double _left = -1;
  bool _paused = false;
};

}  // namespace engine
