#pragma once
// The touch gestures of Tetris over the play area. Only the first finger counts. A tap turns the
// piece; a sideways drag moves it one column per 38.4 px (at most one column per drag event); a
// downward drag steps it down every advance_interval while the finger stays down, sideways
// moves still counting; a lift after a quick downward movement drops it.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/state_machine.h"
#include "engine/ui/control.h"
#include "engine/util/directions.h"

namespace app {

class TetrisController : public engine::Control {
 public:
  enum class State { IDLE, PRESSED, DRAGGED_H, DRAGGED_V };

  explicit TetrisController(std::string name = "TetrisController");
  ~TetrisController() override;

  // --- exported ---
  float align_threshold = 0.9f;
  double advance_interval = 0.1;
  float drop_threshold = 50.0f;

  engine::Signal<engine::Direction> move_requested;
  engine::Signal<> rotate_requested;
  engine::Signal<> advance_requested;
  engine::Signal<> drop_requested;

  State state() const { return _sm.state(); }
  // Back to IDLE from any state; the finger must be put down again.
  void reset();

  void _gui_input(engine::InputEvent& event) override;
  void _process(double delta) override;

 private:
  struct Down {};
  struct Up {};
  struct Sideways {};
  struct Downward {};
  struct Reset {};
  enum class Kind { NONE, SIDEWAYS, DOWNWARD };

  Kind _classify(engine::Vector2 relative);
  void _release();

  engine::StateMachine<State> _sm;
  float _drag_sum = 0;
  double _clock = 0;
  bool _stepping = false;
  engine::Vector2 _last_relative;
  engine::Vector2 _last_velocity;
};

}  // namespace app
