/*
 * Turns touches on one half of the screen into heights for a paddle held by weak reference. A
 * press eases the paddle through a tween, whereas a drag sets the height directly, so each new
 * movement first kills the tween before it.
 */
#include "client/pages/home/g_pong/pong_controller.h"

#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"
#include "engine/scene2d/viewport.h"
#include "global/services/tween_manager.h"

namespace app {

PongController::PongController(std::string name, int seat) : side(seat) {
  set_name(std::move(name));
  set_mouse_filter(kMouseFilterStop);
}

PongController::~PongController() {
  // The tween's callback captures `this`, so it must not outlive the surface.
  if (_tween) _tween->kill();
}

void PongController::set_disabled(bool disabled) {
  _disabled = disabled;
  // Forgetting the finger means that its later drags stay ignored even if the surface is enabled
  // again while it is still down.
  if (disabled) _finger = NO_FINGER;
}

float PongController::_paddle_y(engine::Vector2 local) const {
  float h = engine::Viewport::kDesignSize.y;
  if (const engine::Viewport* vp = engine::Viewport::of(get_tree()))
    h = vp->get_visible_rect().size.y;
  // On a screen 1280 high, a touch at 800 gives 160, below the centre.
  return local_to_viewport(local).y - h / 2;
}

void PongController::_set_paddle_y(float y) {
  if (PongPlayer* p = paddle.get()) p->set_position({p->get_position().x, y});
}

void PongController::_snap_to(float y) {
  if (_tween) _tween->kill();
  _tween.reset();
  PongPlayer* p = paddle.get();
  const double time = TweenManager::scaled(snap_time);
  // Without a paddle, a duration or a tree there is nothing to animate, so the height is set at
  // once.
  if (!p || time <= 0 || !is_inside_tree()) {
    _set_paddle_y(y);
    return;
  }
  _tween = create_tween();
  _tween->set_trans(engine::Transition::kExpo)->set_ease(engine::EaseType::kOut);
  _tween->tween_method([this](float v) { _set_paddle_y(v); }, p->get_position().y, y, time);
}

void PongController::_gui_input(engine::InputEvent& event) {
  if (_disabled) return;
  if (auto* t = event.as<engine::InputEventScreenTouch>()) {
    if (t->pressed) {
      _finger = t->index;
      _snap_to(_paddle_y(t->position));
      pressed.emit(side);
    } else if (t->index == _finger) {
      _finger = NO_FINGER;
    }
    accept_event();
    return;
  }
  if (auto* d = event.as<engine::InputEventScreenDrag>()) {
    if (d->index != _finger) return;
    // Left running, the snap would go on pulling the paddle towards the height of the press.
    if (_tween) _tween->kill();
    _tween.reset();
    _set_paddle_y(_paddle_y(d->position));
    accept_event();
  }
}

}  // namespace app
