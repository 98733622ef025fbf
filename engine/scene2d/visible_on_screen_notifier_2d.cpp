/*
 * Turns the place of a local rect into enter and exit signals. The node hands itself to its
 * viewport on entering the tree and withdraws on leaving or destruction; in between, the viewport
 * calls _test with the visible rect in world and in design coordinates. _on_screen keeps the last
 * result, so only a change emits.
 */
#include "engine/scene2d/visible_on_screen_notifier_2d.h"

#include <algorithm>

#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/viewport.h"

namespace engine {

namespace {
// The bounds of `r` mapped by `t`.
Rect2 bounds(const Transform2D& t, const Rect2& r) {
  // A turned rect can have its extreme at any corner, so all four are mapped: 20 x 20 turned by 45
  // degrees gives a box about 28.3 wide.
  const Vector2 p[4] = {t.xform(r.position), t.xform({r.end().x, r.position.y}), t.xform(r.end()),
                        t.xform({r.position.x, r.end().y})};
  Vector2 lo = p[0], hi = p[0];
  for (const Vector2& q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return {lo, hi - lo};
}

// Touching edges count: a rect of zero size on the screen's edge is on screen.
bool overlaps(const Rect2& a, const Rect2& b) {
  return a.position.x <= b.end().x && b.position.x <= a.end().x && a.position.y <= b.end().y &&
         b.position.y <= a.end().y;
}
}  // namespace

VisibleOnScreenNotifier2D::~VisibleOnScreenNotifier2D() {
  if (_viewport) _viewport->_notifier_exited(this);
}

void VisibleOnScreenNotifier2D::_enter_tree() {
  _on_screen = false;
  _viewport = Viewport::of(get_tree());
  if (_viewport) _viewport->_notifier_entered(this);
}

void VisibleOnScreenNotifier2D::_exit_tree() {
  _on_screen = false;
  if (_viewport) _viewport->_notifier_exited(this);
  _viewport = nullptr;
}

void VisibleOnScreenNotifier2D::_test(const Rect2& world, const Rect2& screen) {
  bool on = false;
  if (is_visible_in_tree()) {
    if (const CanvasLayer* layer = get_canvas_layer_node())
      on = overlaps(bounds(layer->get_transform() * get_global_transform(), _rect), screen);
    else
      on = overlaps(bounds(get_global_transform(), _rect), world);
  }
  if (on == _on_screen) return;
  // Stored before emitting, so a handler that asks is_on_screen() gets the new state.
  _on_screen = on;
  if (on)
    screen_entered.emit();
  else
    screen_exited.emit();
}

}  // namespace engine
