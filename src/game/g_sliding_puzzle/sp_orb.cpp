/*
 * Draws one orb, turns touches on it into signals that carry the orb itself, and animates its
 * scale. Scaling up, scaling down and popping share _tween_scale, which works around the centre
 * pivot set in the constructor. A pop is final: it sets _popping, stops taking input and queues
 * the orb to be freed, so pointers to it must be dropped by then.
 */
#include "game/g_sliding_puzzle/sp_orb.h"

#include "engine/input/input_event.h"
#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "engine/util/tween.h"
#include "global/services/tween_manager.h"

namespace app {

namespace {

const engine::Ref<engine::Texture>& ring_texture() {
  // Loaded at the first draw of a reinforced orb and then shared by all orbs. A null result is
  // kept too, and _draw then uses a plain circle.
  static engine::Ref<engine::Texture> t = engine::Texture::load_svg(
      engine::globalize_path("res://game/g_sliding_puzzle/orb_ring.svg"), 120, 120);
  return t;
}

}  // namespace

SpOrb::SpOrb() : Control("SpOrb") {
  set_size({SIZE, SIZE});
  set_pivot_offset({SIZE / 2, SIZE / 2});
  set_mouse_filter(kMouseFilterStop);
}

void SpOrb::set_look(engine::Color color, engine::Ref<engine::Texture> picture,
                     engine::Color icon) {
  _color = color;
  _picture = std::move(picture);
  _icon = icon;
  queue_redraw();
}

void SpOrb::set_reinforced(bool on) {
  if (_reinforced == on) return;
  _reinforced = on;
  queue_redraw();
}

void SpOrb::_tween_scale(float to, engine::Transition trans) {
  // Without a TweenManager the unadjusted tween_time is used.
  TweenManager* tm = TweenManager::instance();
  const double t = tm ? tm->duration_of(tween_time) : tween_time;
  engine::Ref<engine::Tween> tw = create_tween();
  tw->tween_property(this, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     engine::Vector2(to, to), t)
      .set_trans(trans)
      .set_ease(engine::EaseType::kOut);
}

void SpOrb::scale_up() {
  _tween_scale(tween_scale, engine::Transition::kCubic);
}

void SpOrb::scale_down() {
  _tween_scale(1.0f, engine::Transition::kCubic);
}

void SpOrb::pop() {
  if (_popping) return;
  _popping = true;
  // A shrinking orb must not take a new press while it waits to be freed.
  set_mouse_filter(kMouseFilterIgnore);
  _tween_scale(0.0f, engine::Transition::kBack);
  // Freed once the shrink is over; the tween dies with the orb when the board goes first.
  TweenManager* tm = TweenManager::instance();
  // The same duration as in _tween_scale; a shorter wait would free the orb in the middle of its
  // shrink.
  const double t = tm ? tm->duration_of(tween_time) : tween_time;
  engine::Ref<engine::Tween> tw = create_tween();
  tw->tween_interval(t);
  tw->tween_callback(this, &engine::Node::queue_free);
}

void SpOrb::_gui_input(engine::InputEvent& event) {
  auto* touch = event.as<engine::InputEventScreenTouch>();
  // Only the first finger counts. Events of other fingers return before accept_event, so they are
  // not consumed here.
  if (!touch || touch->index != 0) return;
  if (touch->pressed)
    mouse_down.emit(this);
  else
    mouse_up.emit(this);
  accept_event();
}

void SpOrb::_draw(engine::Canvas& canvas) {
  const engine::Vector2 c(SIZE / 2, SIZE / 2);
  canvas.draw_circle(c, SIZE / 2 - 6, _color);
  if (_picture) {
    // 0.56 of 120 gives a picture 67.2 wide, inside the disc of radius 54.
    const float side = SIZE * 0.56f;
    canvas.draw_texture_rect(
        _picture.get(), engine::Rect2(c.x - side / 2, c.y - side / 2, side, side), false, _icon);
  }
  if (!_reinforced) return;
  if (const auto& ring = ring_texture())
    canvas.draw_texture_rect(ring.get(), engine::Rect2(0, 0, SIZE, SIZE), false, _icon);
  else
    canvas.draw_circle(c, SIZE / 2 - 4, _icon, false, 6);
}

}  // namespace app
