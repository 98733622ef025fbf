/*
 * Turns first-finger drags and arrow keys into one signal carrying a direction. A touch press
 * records the origin, and the matching release compares its position with it; nothing is sent
 * while the finger is still moving. Keys take a separate path through the unhandled input, and
 * pages can use the same key lookup without a swipe area's own state.
 */
#include "global/gui/swipe_controller.h"

#include <cmath>

#include "engine/input/input_event.h"

namespace app {

using engine::Direction;
using engine::Vector2;

SwipeController::SwipeController(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
}

Direction SwipeController::direction_of(Vector2 from, Vector2 to) const {
  const Vector2 delta = to - from;
  const float length = delta.length();
  // The zero test protects the division below even if min_distance is negative.
  if (!std::isfinite(length) || length <= 0 || length <= min_distance) return Direction::NONE;
  const Vector2 d = delta / length;
  // With the default threshold the limit is 0.9: a drag of (90, 40) has a unit x of about 0.91 and
  // is RIGHT, while (80, 60) gives 0.8 and 0.6 and is NONE. A threshold above about 0.29 lets both
  // axes pass on a diagonal, and x then wins because it is tested first.
  const float limit = 1.0f - align_threshold;
  if (std::abs(d.x) > limit) return d.x >= 0 ? Direction::RIGHT : Direction::LEFT;
  if (std::abs(d.y) > limit) return d.y >= 0 ? Direction::DOWN : Direction::UP;
  return Direction::NONE;
}

Direction SwipeController::direction_of_key(const engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  if (!key) return Direction::NONE;
  if (key->is_key("Left")) return Direction::LEFT;
  if (key->is_key("Right")) return Direction::RIGHT;
  if (key->is_key("Up")) return Direction::UP;
  if (key->is_key("Down")) return Direction::DOWN;
  return Direction::NONE;
}

void SwipeController::_gui_input(engine::InputEvent& event) {
  auto* touch = event.as<engine::InputEventScreenTouch>();
  if (!touch || touch->index != 0) return;
  accept_event();
  if (touch->pressed) {
    _drag_origin = touch->position;
    _tracking = true;
    return;
  }
  // A release counts only after a press seen here, so a stale origin is never measured.
  if (!_tracking) return;
  _tracking = false;
  // A release the finger did not make (focus lost, a page change) is no swipe.
  if (touch->canceled) return;
  const Direction d = direction_of(_drag_origin, touch->position);
  if (d != Direction::NONE) swiped.emit(d);
}

void SwipeController::_unhandled_input(engine::InputEvent& event) {
  if (!event.is_pressed() || !is_visible_in_tree()) return;
  const Direction d = direction_of_key(event);
  if (d == Direction::NONE) return;
  // Marked before the signal goes out, so listeners already see the event as handled.
  event.set_handled();
  swiped.emit(d);
}

SwipeController* SwipeController::add_to_page(engine::Node* page, int index) {
  auto* s = page->add_new_child<SwipeController>();
  s->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  s->set_process_mode(engine::ProcessMode::kPausable);
  page->move_child(s, index);
  return s;
}

Direction SwipeController::take_page_key(engine::InputEvent& event, const engine::Node* play) {
  // Play input pauses with the game; the page itself runs while paused.
  if (!play || !play->can_process() || !event.is_pressed()) return Direction::NONE;
  const Direction d = direction_of_key(event);
  if (d != Direction::NONE) event.set_handled();
  return d;
}

}  // namespace app
