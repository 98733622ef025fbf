/*
 * Slides a canvas layer by tweening its offset between a rest position, taken once in _ready, and
 * one screen height above or below it. Both coroutines share the tween and a movement counter:
 * each settles the movement under way, takes a new number and, after its wait, clears the shared
 * state only if that number is still current.
 */
#include "global/gui/transition_overlay.h"

#include "engine/scene2d/viewport.h"

namespace app {

using engine::Vector2;

TransitionOverlay::TransitionOverlay(std::string name, int layer)
    : CanvasLayer(std::move(name), layer) {
  set_process_mode(engine::ProcessMode::kAlways);
}

void TransitionOverlay::_ready() {
  _rest = get_offset();
  if (hide_on_ready) hide();
}

float TransitionOverlay::_screen_height() const {
  if (engine::Viewport* vp = engine::Viewport::of(get_tree())) return vp->get_visible_size().y;
  return engine::Viewport::kDesignSize.y;
}

void TransitionOverlay::_settle() {
  if (!is_moving()) return;
  ++_movement;  // the waiter of the old movement sees it was overtaken
  engine::Ref<engine::Tween> old = _tween;
  // Cleared before the step, so is_moving() is already false for anything the step sets off.
  _tween = nullptr;
  old->custom_step(1e9);
}

engine::Ref<engine::Tween> TransitionOverlay::_move(Vector2 from, Vector2 to,
                                                    engine::EaseType ease) {
  set_offset(from);
  _tween = create_tween();
  _tween->set_pause_mode(engine::TweenPauseMode::kProcess);
  _tween->tween_property(this, &CanvasLayer::get_offset, &CanvasLayer::set_offset, to, tween_time)
      .set_trans(engine::Transition::kCubic)
      .set_ease(ease);
  return _tween;
}

engine::Task<> TransitionOverlay::transit_in_async() {
  if (is_shown()) co_return;
  _settle();
  _leaving = false;
  const uint64_t movement = ++_movement;
  engine::Ref<engine::Tween> tw =
      _move(_rest - Vector2(0, _screen_height()), _rest, engine::EaseType::kOut);
  // Shown only after _move has put the layer above the screen, so it does not appear at rest
  // first.
  show();
  co_await tw;
  if (movement == _movement) _tween = nullptr;
}

engine::Task<> TransitionOverlay::transit_out_async() {
  if (!is_shown()) co_return;
  _settle();
  _leaving = true;
  // If this takes number 2 and a slide in interrupts it, _settle makes the counter 3 and the slide
  // in makes it 4; 2 no longer matches, so this waiter does not hide the layer.
  const uint64_t movement = ++_movement;
  engine::Ref<engine::Tween> tw =
      _move(_rest, _rest + Vector2(0, _screen_height()), engine::EaseType::kIn);
  co_await tw;
  if (movement != _movement) co_return;  // slid in again meanwhile
  _tween = nullptr;
  _leaving = false;
  hide();
  // At rest while hidden, so a plain show() brings it back in place.
  set_offset(_rest);
}

}  // namespace app
