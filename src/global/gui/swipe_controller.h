#pragma once
// A swipe area: a finger that lifts after moving along an axis sends `swiped` with that
// direction, and so does every press of an arrow key (repeats included). Only the first finger
// counts. A release at the press point, or a drag too far off both axes, sends nothing. An
// arrow key is handled here (marked handled), so a page that also maps the arrow keys to moves
// does not play the same press twice; a hidden swipe area leaves the keys to the page.
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "engine/util/directions.h"

namespace app {

class SwipeController : public engine::Control {
 public:
  explicit SwipeController(std::string name = "SwipeController");

  // How far a drag may stray from an axis and still count: it counts when the unit vector's
  // component along the axis exceeds 1 - align_threshold (0.1: within about 25.8 degrees).
  float align_threshold = 0.1f;
  // A drag no longer than this (design units) is a tap and sends nothing.
  float min_distance = 0.0f;

  // The direction a drag from `from` to `to` counts as (NONE: no swipe).
  engine::Direction direction_of(engine::Vector2 from, engine::Vector2 to) const;
  // The direction of an arrow key's name ("Left", "Right", "Up", "Down"), else NONE.
  static engine::Direction direction_of_key(const engine::InputEvent& event);

  // A swipe area over the whole page, put behind the page's other controls (as child `index`)
  // and pausable like the game it steers.
  static SwipeController* add_to_page(engine::Node* page, int index);
  // For a page's unhandled input, where arrow keys arrive when the swipe area is hidden: the
  // pressed arrow key's direction, the event then marked handled; NONE for any other event or
  // while `play` (the game) cannot process.
  static engine::Direction take_page_key(engine::InputEvent& event, const engine::Node* play);

  engine::Signal<engine::Direction> swiped;

  void _gui_input(engine::InputEvent& event) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  engine::Vector2 _drag_origin;
  bool _tracking = false;
};

}  // namespace app
