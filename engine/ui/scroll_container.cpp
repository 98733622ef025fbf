/*
 * Shows a movable part of its children by shifting them by the negative scroll offset. Sorting
 * measures the content, which fixes how far the offsets may go; drags, the wheel, inertia and code
 * then go through _set_scroll, which clamps, moves the children and emits scrolled. A touch runs
 * from press through the dead zone to a drag, and its release either starts a fling, carried on by
 * _process, or ends the scroll.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/style_box.h"

namespace engine {

namespace {
// Inertia stops below this speed (units per second).
constexpr float kMinFlingSpeed = 20;
// A release this long after the last movement starts no inertia: the finger had stopped.
constexpr double kFlingWindow = 0.1;
constexpr float kWheelStep = 80;
}  // namespace

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
  set_clip_contents(true);
}

float ScrollContainer::get_h_scroll_max() const {
  return std::max(0.0f, _content_size.x - get_size().x);
}

float ScrollContainer::get_v_scroll_max() const {
  return std::max(0.0f, _content_size.y - get_size().y);
}

void ScrollContainer::_set_scroll(Vector2 offset) {
  // A disabled axis is held at 0. The limits come from the last sort, so before the first layout
  // an offset is clamped to 0 as well.
  offset.x = _h_enabled() ? std::clamp(offset.x, 0.0f, get_h_scroll_max()) : 0;
  offset.y = _v_enabled() ? std::clamp(offset.y, 0.0f, get_v_scroll_max()) : 0;
  if (offset == _scroll) return;
  _scroll = offset;
  _place_content();
  scrolled.emit();
}

void ScrollContainer::set_h_scroll(float offset) {
  _set_scroll({offset, _scroll.y});
}

void ScrollContainer::set_v_scroll(float offset) {
  _set_scroll({_scroll.x, offset});
}

void ScrollContainer::set_horizontal_scroll_mode(ScrollMode mode) {
  _h_mode = mode;
  update_minimum_size();
  queue_sort();
}

void ScrollContainer::set_vertical_scroll_mode(ScrollMode mode) {
  _v_mode = mode;
  update_minimum_size();
  queue_sort();
}

Vector2 ScrollContainer::get_minimum_size() const {
  // Along an axis that scrolls the content may be larger than the view; along one that does
  // not, the view must hold it.
  Vector2 m;
  for_each_sortable([&](Control* c) {
    Vector2 cm = c->get_combined_minimum_size();
    if (!_h_enabled()) m.x = std::max(m.x, cm.x);
    if (!_v_enabled()) m.y = std::max(m.y, cm.y);
  });
  if (StyleBox* s = get_theme_stylebox("panel")) m += s->get_minimum_size();
  return m;
}

void ScrollContainer::_sort_children() {
  const Vector2 size = get_size();
  // Measured anew in each sort; the scroll limits used further down depend on it.
  _content_size = {};
  for_each_sortable([&](Control* c) {
    Vector2 m = c->get_combined_minimum_size();
    Vector2 s = m;
    // A filling child is stretched to the view but not squeezed below its minimum: in a view 500
    // wide, a minimum of 300 gives 500 and nothing to scroll, while 800 stays 800 and leaves 300
    // to scroll.
    if (!_h_enabled() || (c->get_h_size_flags() & kSizeFill)) s.x = std::max(m.x, size.x);
    if (!_v_enabled() || (c->get_v_size_flags() & kSizeFill)) s.y = std::max(m.y, size.y);
    _content_size = {std::max(_content_size.x, s.x), std::max(_content_size.y, s.y)};
    c->_set_rect_from_layout({c->get_position(), s});
  });
  // The content may have shrunk below the offsets.
  Vector2 clamped{std::clamp(_scroll.x, 0.0f, get_h_scroll_max()),
                  std::clamp(_scroll.y, 0.0f, get_v_scroll_max())};
  if (clamped != _scroll) {
    _scroll = clamped;
    scrolled.emit();
  }
  _place_content();
}

void ScrollContainer::_place_content() {
  // Whole units keep text sharp while scrolling.
  Vector2 pos{-std::round(_scroll.x), -std::round(_scroll.y)};
  for_each_sortable([&](Control* c) { c->_set_rect_from_layout({pos, c->get_size()}); });
  queue_redraw();
}

void ScrollContainer::ensure_control_visible(Control* control) {
  if (!control || !is_ancestor_of(control)) return;
  // Offsets are in this container's own units, so the global corners are brought back into them
  // before measuring.
  Transform2D to_local = get_global_transform().affine_inverse();
  Rect2 g = control->get_global_rect();
  Vector2 a = to_local.xform(g.position), b = to_local.xform(g.end());
  Vector2 target = _scroll;
  const Vector2 size = get_size();
  // Only the part that sticks out is added: in a view 200 high, a control from 180 to 230 raises
  // the offset by 30, and one already inside changes nothing.
  if (b.y > size.y) target.y += b.y - size.y;
  if (a.y < 0) target.y += a.y;
  if (b.x > size.x) target.x += b.x - size.x;
  if (a.x < 0) target.x += a.x;
  _set_scroll(target);
}

void ScrollContainer::stop_scrolling() {
  const bool was = _flinging;
  _flinging = false;
  _velocity = {};
  // Ends the scroll only if a fling was running. During a drag the scroll goes on, and _end_drag
  // reports its end.
  if (was && !_dragging) scroll_ended.emit();
}

void ScrollContainer::_begin_drag() {
  if (_dragging) return;
  _dragging = true;
  // A running fling already counts as scrolling, so a drag that takes it over does not announce a
  // second start.
  if (!_flinging) scroll_started.emit();
  _flinging = false;
}

void ScrollContainer::_end_drag(double release_time) {
  if (!_dragging) return;
  _dragging = false;
  Vector2 v = _velocity;
  // Cleared before the speed test, so sideways movement on a disabled axis cannot start a fling.
  if (!_h_enabled()) v.x = 0;
  if (!_v_enabled()) v.y = 0;
  if (release_time - _last_drag_time <= kFlingWindow && v.length() >= kMinFlingSpeed) {
    _velocity = v;
    _flinging = true;
  } else {
    _velocity = {};
    scroll_ended.emit();
  }
}

// Watches touches that begin on a child. Returning false leaves the event to the child; returning
// true claims the drag for scrolling. A press is not claimed, so that taps still reach buttons,
// but it does stop a running fling.
bool ScrollContainer::_gui_intercept(InputEvent& event) {
  if (auto* t = event.as<InputEventScreenTouch>()) {
    if (t->pressed) {
      _touching = true;
      _pending = {};
      stop_scrolling();
    }
    return false;
  }
  auto* d = event.as<InputEventScreenDrag>();
  if (!d || !_touching) return false;
  _pending += d->relative;
  // An axis counts only if its content overflows, so a drag along an axis with nothing to scroll
  // is left to the child.
  const float h = _h_enabled() && get_h_scroll_max() > 0 ? std::abs(_pending.x) : 0;
  const float v = _v_enabled() && get_v_scroll_max() > 0 ? std::abs(_pending.y) : 0;
  // The larger axis is compared, not the diagonal length: 9 across and 9 down stay inside the
  // default zone of 12.
  if (std::max(h, v) < _deadzone) return false;
  // The scroll begins from where the finger is now: the dead zone is not a jump.
  _begin_drag();
  return true;
}

void ScrollContainer::_gui_input(InputEvent& event) {
  if (auto* t = event.as<InputEventScreenTouch>()) {
    if (t->pressed) {
      _touching = true;
      _pending = {};
      stop_scrolling();
      accept_event();
    } else {
      _touching = false;
      if (_dragging) {
        if (t->canceled) _velocity = {};
        // The huge time puts a cancelled touch far outside the fling window, so the scroll ends
        // without inertia.
        _end_drag(t->canceled ? 1e18 : t->get_timestamp());
      }
      accept_event();
    }
    return;
  }
  if (auto* d = event.as<InputEventScreenDrag>()) {
    if (!_touching) return;
    if (!_dragging) {
      _pending += d->relative;
      const float h = _h_enabled() ? std::abs(_pending.x) : 0;
      const float v = _v_enabled() ? std::abs(_pending.y) : 0;
      if (std::max(h, v) < _deadzone) {
        accept_event();
        return;
      }
      _begin_drag();
    }
    // The content follows the finger, so the offset runs against it: 10 units up add 10 to the
    // vertical offset. The event that leaves the dead zone scrolls by its own movement only; what
    // was pending before is dropped.
    Vector2 delta = -d->relative;
    _velocity = -d->velocity;
    _last_drag_time = d->get_timestamp();
    _set_scroll(_scroll + Vector2(_h_enabled() ? delta.x : 0, _v_enabled() ? delta.y : 0));
    accept_event();
    return;
  }
  if (auto* b = event.as<InputEventMouseButton>()) {
    if (!b->pressed) return;
    // A factor of 0 or less counts as one full notch: 0.5 scrolls 40 units, 0 scrolls 80.
    float step = kWheelStep * (b->factor > 0 ? b->factor : 1);
    Vector2 s = _scroll;
    // With nothing to scroll vertically, the ordinary wheel moves the content sideways.
    bool vertical_first = _v_enabled() && get_v_scroll_max() > 0;
    switch (b->button_index) {
      case kMouseButtonWheelUp:
        (vertical_first ? s.y : s.x) -= step;
        break;
      case kMouseButtonWheelDown:
        (vertical_first ? s.y : s.x) += step;
        break;
      case kMouseButtonWheelLeft:
        s.x -= step;
        break;
      case kMouseButtonWheelRight:
        s.x += step;
        break;
      default:
        return;
    }
    // Inertia ends first, or _process would keep adding to the wheel's step.
    stop_scrolling();
    _set_scroll(s);
    accept_event();
  }
}

void ScrollContainer::_process(double delta) {
  if (!_flinging) return;
  Vector2 before = _scroll;
  _set_scroll(_scroll + _velocity * float(delta));
  // Exponential decay makes the slowdown independent of the frame rate: at friction 4 the speed
  // falls to about 13.5% in half a second, whatever the number of frames.
  _velocity *= std::exp(-_friction * float(delta));
  // Stopped by an end, or slowed down enough.
  if (_scroll == before || _velocity.length() < kMinFlingSpeed) {
    _flinging = false;
    _velocity = {};
    scroll_ended.emit();
  }
}

void ScrollContainer::_draw(Canvas& canvas) {
  draw_style_box(canvas, "panel", Rect2({}, get_size()));
}

}  // namespace engine
