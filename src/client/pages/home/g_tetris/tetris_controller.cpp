/*
 * Turns first-finger touch and drag events into move, rotate, advance and drop signals. _gui_input
 * stores the latest drag and classifies its direction, and the state machine decides what a lift
 * means: a turn from PRESSED, a possible drop from either dragged state. Being in DRAGGED_V sets
 * _stepping, which lets _process emit the timed steps.
 */
#include "client/pages/home/g_tetris/tetris_controller.h"

#include <cmath>

#include "engine/input/input_event.h"
#include "game/g_tetris/g_tetris_rules.h"

namespace app {

using engine::Direction;
using engine::Vector2;

namespace {
// A sideways drag moves one column per this much of a cell.
constexpr float kMoveFraction = 0.8f;
}  // namespace

TetrisController::TetrisController(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
  using B = engine::StateMachine<State>::Builder;
  namespace sm = engine::sm;
  // DRAGGED_V has no Sideways transition, so a sideways movement there still emits moves from
  // _classify while the stepping goes on. A lift after any classified drag goes to _release and
  // never turns the piece.
  _sm = B(State::IDLE)
            .on<Down>(State::PRESSED)
            .on<Reset>(State::IDLE)
            .state(State::PRESSED)
            .on_enter([this] { _drag_sum = 0; })
            .on<Up>(State::IDLE, sm::action([this] { rotate_requested.emit(); }))
            .on<Sideways>(State::DRAGGED_H)
            .on<Downward>(State::DRAGGED_V)
            .on<Reset>(State::IDLE)
            .state(State::DRAGGED_H)
            .on<Downward>(State::DRAGGED_V)
            .on<Up>(State::IDLE, sm::action([this] { _release(); }))
            .on<Reset>(State::IDLE)
            .state(State::DRAGGED_V)
            .on_enter([this] { _stepping = true; })
            .on_exit([this] { _stepping = false; })
            .on<Up>(State::IDLE, sm::action([this] { _release(); }))
            .on<Reset>(State::IDLE)
            .build();
}

TetrisController::~TetrisController() = default;

void TetrisController::reset() {
  _sm.handle(Reset{});
}

// The direction test uses the unit vector, so at 0.9 a movement must lie within about 26 degrees
// of an axis; anything else, or upward, is NONE. The sum is signed, so moving back cancels
// progress. With a 38.4 px limit, two events of 20 px reach 40, emit one move and restart from 0,
// dropping the extra 1.6.
TetrisController::Kind TetrisController::_classify(Vector2 relative) {
  const float length = relative.length();
  if (!std::isfinite(length) || length <= 0) return Kind::NONE;
  const Vector2 u = relative / length;
  if (std::abs(u.x) >= align_threshold) {
    _drag_sum += relative.x;
    if (std::abs(_drag_sum) >= kMoveFraction * TetrisRules::CELL_SIZE) {
      move_requested.emit(_drag_sum < 0 ? Direction::LEFT : Direction::RIGHT);
      _drag_sum = 0;
    }
    return Kind::SIDEWAYS;
  }
  return u.y >= align_threshold ? Kind::DOWNWARD : Kind::NONE;
}

// Judges only the last drag event, which belongs to this touch because a dragged state is entered
// through one. A last movement of (3, 20) has a downward share of 0.99, so it drops if the
// downward velocity is at least 50.
void TetrisController::_release() {
  const float length = _last_relative.length();
  if (!std::isfinite(length) || length <= 0) return;
  if (_last_relative.y / length >= align_threshold && _last_velocity.y >= drop_threshold)
    drop_requested.emit();
}

void TetrisController::_gui_input(engine::InputEvent& event) {
  if (auto* touch = event.as<engine::InputEventScreenTouch>()) {
    if (touch->index != 0) return;
    accept_event();
    if (touch->pressed) {
      _sm.handle(Down{});
    } else if (touch->canceled) {
      // A release the finger did not make (focus lost) is no gesture.
      reset();
    } else {
      _sm.handle(Up{});
    }
    return;
  }
  auto* drag = event.as<engine::InputEventScreenDrag>();
  if (!drag || drag->index != 0) return;
  accept_event();
  // After a reset under a resting finger, its remaining drags are swallowed here until a new
  // press.
  if (_sm.state() == State::IDLE) return;
  _last_relative = drag->relative;
  _last_velocity = drag->velocity;
  switch (_classify(drag->relative)) {
    case Kind::SIDEWAYS:
      _sm.handle(Sideways{});
      break;
    case Kind::DOWNWARD:
      _sm.handle(Downward{});
      break;
    case Kind::NONE:
      break;
  }
}

void TetrisController::_process(double delta) {
  if (!_stepping) return;
  _clock += delta;
  // The small tolerance keeps rounding in the summed deltas from delaying a step by a frame. At
  // most one step is emitted per frame, and the remainder stays in the clock.
  if (_clock + 1e-9 >= advance_interval) {
    _clock -= advance_interval;
    advance_requested.emit();
  }
}

}  // namespace app
