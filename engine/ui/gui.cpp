/*
 * Runs layout, input delivery, hover and focus for the controls of one scene tree. The tree's
 * layout phase calls _layout_phase, which checks the theme and then empties the sort and
 * minimum-size queues; the input dispatcher calls input(), which hit-tests pointers and sends keys
 * to the focus owner. Focus, hover and each finger's captured control are weak references shared
 * by these paths. Handlers run in the middle of most steps and may free controls or change that
 * state, so much of the code looks a control up again after calling out.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_event.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/container.h"
#include "engine/ui/control.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/theme.h"

namespace engine {

namespace {

// The tree pointer is a lookup key and is not owned; the entry owns its Gui. Holding it by
// unique_ptr keeps the address given out by of() stable when the vector grows.
struct Entry {
  const SceneTree* tree;
  std::unique_ptr<Gui> gui;
};
std::vector<Entry>& registry() {
  static std::vector<Entry> r;
  return r;
}

// Rounds of container sorting within one layout round; deeper nesting than this is a loop.
constexpr int kMaxSortPasses = 64;

// Maps a finger index to a slot in _pressed, or -1 outside 0 to 9. Such a finger is still
// delivered to controls, but no control captures it.
int pointer_index(int index) {
  return index >= 0 && index < Gui::kMaxPointers ? index : -1;
}

}  // namespace

Gui* Gui::find(const SceneTree* tree) {
  if (!tree) return nullptr;
  for (auto& e : registry())
    if (e.tree == tree) return e.gui.get();
  return nullptr;
}

Gui* Gui::of(SceneTree* tree) {
  if (!tree) return nullptr;
  if (Gui* g = find(tree)) return g;
  registry().push_back({tree, std::make_unique<Gui>(*tree)});
  return registry().back().gui.get();
}

Gui::Gui(SceneTree& tree) : _tree(tree), _root(tree.get_root()) {
  _hook = _tree.add_phase_hook(TreePhase::kLayout, [this](double) { _layout_phase(); });
  // The tree's end ends its GUI (the root leaves last, after every control).
  if (Node* root = tree.get_root())
    root->tree_exited.connect(this, [tree = &tree] {
      // This destroys the Gui that owns the connection, so nothing may use its members afterwards.
      // The lambda holds the tree pointer itself, not this.
      std::erase_if(registry(), [tree](const Entry& e) { return e.tree == tree; });
    });
  _ensure_input();
}

Gui::~Gui() {
  // The dispatcher's hook captures a bare this pointer, so it has to be cleared before the Gui
  // goes away.
  if (InputDispatcher* d = _input.get()) d->gui_input = nullptr;
  // The weak root stands for the tree still being there; once the root is gone the hook is not
  // removed.
  if (_root) _tree.remove_phase_hook(_hook);
}

void Gui::attach_input(InputDispatcher& input) {
  input.gui_input = [this](InputEvent& e) { return this->input(e); };
  // Mouse motion gives hover on the desktop and the wheel scrolls.
  input.set_gui_receives_mouse(true);
  _input = &input;
}

// Runs from the constructor and again in each layout phase, so a dispatcher or viewport that
// appears later, or replaces one that died, is picked up. While both weak references hold, it does
// nothing.
void Gui::_ensure_input() {
  if (!_input)
    if (InputDispatcher* d = InputDispatcher::of(&_tree)) attach_input(*d);
  if (!_viewport)
    if (Viewport* v = Viewport::of(&_tree)) {
      _viewport = v;
      v->size_changed.connect(this, [this] {
        // Controls anchored to the screen follow it.
        _tree.for_each_node([](Node* n) {
          auto* c = dynamic_cast<Control*>(n);
          if (c && !dynamic_cast<Control*>(c->get_parent())) c->_update_rect();
        });
      });
    }
}

Vector2 Gui::get_viewport_size() const {
  // Prefers the viewport already being watched, then one looked up now, then the fixed design
  // size.
  if (auto* v = static_cast<Viewport*>(_viewport.get())) return v->get_visible_size();
  if (Viewport* v = Viewport::of(&_tree)) return v->get_visible_size();
  return Viewport::kDesignSize;
}

// ---- layout --------------------------------------------------------------------------------

void Gui::queue_sort(Control* c) {
  // The flag keeps a control in the queue at most once and is cleared when run_layout takes it
  // out. Pass only containers: run_layout casts the entry to Container without checking.
  if (!c || c->_in_sort_queue) return;
  c->_in_sort_queue = true;
  _sort_queue.push_back(c);
}

void Gui::queue_minimum_size_update(Control* c) {
  if (!c || c->_in_min_queue) return;
  // Cleared in run_layout before the signal goes out, so a handler can queue the same control
  // again for the next round.
  c->_in_min_queue = true;
  _min_queue.push_back(c);
}

void Gui::_layout_phase() {
  _ensure_input();
  // The shared theme was edited: sizes that depend on it (fonts, margins) are stale.
  const Theme* theme = Theme::get_default().get();
  // A different theme object counts as a layout change even if its version numbers match. On the
  // first run _seen_theme is null, so nothing is notified and only the versions are recorded.
  if (theme != _seen_theme || theme->get_layout_version() != _seen_layout_version) {
    if (_seen_theme)
      _tree.for_each_node([](Node* n) {
        auto* c = dynamic_cast<Control*>(n);
        if (c && !dynamic_cast<Control*>(c->get_parent())) c->_notify_theme_changed();
      });
  } else if (theme->get_version() != _seen_version) {
    // Colours alone: the controls that read a recoloured look draw again, nothing is measured
    // again (a colour picker drag recolours the theme every frame).
    const uint64_t looks = theme->get_look_changes_since(_seen_version);
    // The value is a bit mask matched against each control's _look_bits: with looks 0b0110, a
    // control with 0b0100 redraws and one with 0b1000 does not. All ones redraws every control
    // regardless of its bits.
    if (looks != 0)
      _tree.for_each_node([looks](Node* n) {
        auto* c = dynamic_cast<Control*>(n);
        if (c && (looks == ~uint64_t(0) || (c->_look_bits & looks))) c->queue_redraw();
      });
  }
  // Recorded before run_layout, so a theme edit made during layout still counts as new in the next
  // frame.
  _seen_theme = theme;
  _seen_version = theme->get_version();
  _seen_layout_version = theme->get_layout_version();
  run_layout();
}

void Gui::run_layout() {
  // A handler may call this during layout. The nested call returns at once, and the loop already
  // running picks up whatever was queued.
  if (_in_layout) return;
  _in_layout = true;
  for (int round = 0; round < kMaxLayoutRounds && is_layout_pending(); ++round) {
    _min_work.clear();
    // Swapping lets handlers add to _min_queue while this batch is walked; their additions wait
    // for the next round. The two vectors also keep reusing their storage.
    _min_work.swap(_min_queue);
    for (auto& w : _min_work) {
      Control* c = w.get();
      if (!c) continue;
      c->_in_min_queue = false;
      if (!c->is_inside_tree()) continue;
      c->minimum_size_changed.emit();
      // A container decides its children's rectangles, so it is sorted again; under any other
      // parent the control works out its own rectangle.
      if (auto* parent = dynamic_cast<Container*>(c->get_parent()))
        parent->queue_sort();
      else
        c->_update_rect();
    }
    _min_work.clear();

    // Parents before children: a parent's placing resizes the children it places.
    for (int pass = 0; pass < kMaxSortPasses && !_sort_queue.empty(); ++pass) {
      _sort_work.clear();
      // Containers queued while this pass places children go into the emptied queue and are
      // handled by the next pass, not this one.
      _sort_work.swap(_sort_queue);
      _sort_order.clear();
      for (auto& w : _sort_work)
        if (Control* c = w.get()) {
          // Cleared even for a control that has left the tree, otherwise it could not be queued
          // again later.
          c->_in_sort_queue = false;
          if (c->is_inside_tree()) _sort_order.push_back({c->_depth(), c});
        }
      _sort_work.clear();
      // Sorts by depth, shallowest first; the stable sort keeps containers of equal depth in the
      // order they were queued.
      std::stable_sort(_sort_order.begin(), _sort_order.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (auto& [depth, c] : _sort_order) {
        Weak<Control> alive(c);
        if (alive && c->is_inside_tree()) static_cast<Container*>(c)->_do_sort();
      }
      _sort_order.clear();
    }
  }
  if (is_layout_pending())
    log_warning("Control layout did not settle in %d rounds; the rest waits a frame.",
                kMaxLayoutRounds);
  _in_layout = false;
}

// ---- hit testing ---------------------------------------------------------------------------

void Gui::_visit(Node* node, int layer, const Transform2D& canvas, const Transform2D& chain,
                 bool linked, Vector2 point, std::vector<Hit>& out, uint32_t& seq,
                 bool hidden) const {
  for (const auto& owned : node->children()) {
    Node* n = owned.get();
    // A canvas layer starts afresh with its own transform and no inherited hiding, so it can be
    // hit below a hidden item. An invisible layer drops its whole subtree.
    if (auto* l = dynamic_cast<CanvasLayer*>(n)) {
      if (l->is_visible())
        _visit(n, l->get_layer(), l->get_transform(), {}, false, point, out, seq, false);
      continue;
    }
    auto* item = dynamic_cast<CanvasItem*>(n);
    // A node that is no canvas item breaks the transform chain: items below it start from the
    // canvas again. Hiding still passes through it.
    if (!item) {
      _visit(n, layer, canvas, {}, false, point, out, seq, hidden);
      continue;
    }
    const Transform2D xf = linked ? chain * item->get_transform() : item->get_transform();
    bool below_hidden = hidden || !item->is_visible();
    if (!below_hidden) {
      // Brings the point into the item's own space. With an identity canvas and an item merely
      // moved to (100, 50), the point (130, 60) becomes (30, 10).
      Vector2 local = (canvas * xf).affine_inverse().xform(point);
      if (auto* c = dynamic_cast<Control*>(item)) {
        const bool inside = c->_has_point(local);
        if (inside && c->get_mouse_filter() != Control::kMouseFilterIgnore)
          out.push_back({layer, seq++, c});
        // Tested apart from the mouse filter, so a control that ignores the pointer still clips
        // what lies below it.
        if (c->is_clipping_children() && !inside) below_hidden = true;
      } else if (item->is_clipping_children() && !item->get_clip_rect().has_point(local)) {
        below_hidden = true;
      }
    }
    // Under a hidden or clipped-out item only canvas layers can still be hit (they draw).
    _visit(n, layer, canvas, xf, true, point, out, seq, below_hidden);
  }
}

void Gui::_collect_hits(Vector2 point, std::vector<Hit>& out) const {
  out.clear();
  Node* root = _tree.get_root();
  if (!root) return;
  uint32_t seq = 0;
  // The default canvas is seen through the viewport's camera.
  const Viewport* v = Viewport::of(&_tree);
  _visit(root, 0, v ? v->get_world_transform() : Transform2D{}, {}, false, point, out, seq, false);
  // Top layer first; within a layer the last drawn first (children after their parents).
  std::stable_sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) {
    // The sequence number grows in tree order, so a larger one is drawn later. Hits (layer 0, seq
    // 0), (layer 1, seq 2) and (layer 0, seq 5) come out as seq 2, 5, 0.
    return a.layer != b.layer ? a.layer > b.layer : a.seq > b.seq;
  });
}

Control* Gui::get_control_at(Vector2 point) const {
  // _hits is scratch storage that the next hover, wheel or lookup overwrites, and its pointers are
  // bare, so use it before any handler runs.
  _collect_hits(point, _hits);
  return _hits.empty() ? nullptr : _hits.front().control;
}

// ---- delivery ------------------------------------------------------------------------------

bool Gui::_send(Control* c, InputEvent& event) {
  // Acceptance is read from this local event and reported by the return value; the caller's event
  // is not marked here.
  std::unique_ptr<InputEvent> local = c->make_input_local(event);
  Weak<Control> alive(c);
  // A handler may cause another event to be sent, so the outer current event is put back
  // afterwards.
  InputEvent* previous = _current;
  _current = local.get();
  c->gui_input.emit(local.get());
  // Signal listeners come first: one that accepts the event, or frees the control, keeps
  // _gui_input from running.
  if (!local->is_handled() && alive) c->_gui_input(*local);
  _current = previous;
  return local->is_handled();
}

Control* Gui::_send_up(Control* c, InputEvent& event, bool pointer) {
  Weak<Control> cur(c);
  while (Control* ctl = cur.get()) {
    // An accepted event ends the walk, yet the result is null if the handler freed the control. A
    // paused control is passed over without being sent anything.
    if (ctl->can_process() && _send(ctl, event)) return cur.get() ? cur.get() : nullptr;
    ctl = cur.get();
    if (!ctl) return nullptr;
    if (pointer && ctl->get_mouse_filter() == Control::kMouseFilterStop) return ctl;
    cur = dynamic_cast<Control*>(ctl->get_parent());
  }
  return nullptr;
}

Control* Gui::_deliver_at(InputEvent& event, bool& consumed) {
  consumed = false;
  // A local list, because handlers run inside the loop below and may trigger another hit test that
  // refills _hits.
  std::vector<Hit> hits;
  _collect_hits(event.get_position(), hits);
  // Weak copies, since a handler for one hit may free a control further down the list.
  std::vector<Weak<Control>> order;
  order.reserve(hits.size());
  for (const Hit& h : hits) order.emplace_back(h.control);
  for (auto& w : order) {
    Control* c = w.get();
    if (!c || !c->is_inside_tree()) continue;
    const bool stops = c->get_mouse_filter() == Control::kMouseFilterStop;
    if (!c->can_process()) {
      if (stops) {
        consumed = true;  // a paused panel still covers what lies below it
        return nullptr;
      }
      continue;
    }
    if (_send(c, event)) {
      consumed = true;
      // May be null if the handler freed its control; consumed still tells the caller that the
      // event was taken.
      return w.get();
    }
    c = w.get();
    if (c && stops) {
      consumed = true;
      return c;
    }
  }
  return nullptr;
}

bool Gui::_wheel_at(InputEvent& event) {
  // The wheel goes to the topmost control under the pointer and up through its ancestors
  // until one takes it: a button or a panel that stops touches does not stop the scrolling of
  // the list it sits in.
  _collect_hits(event.get_position(), _hits);
  Control* top = nullptr;
  for (const Hit& h : _hits)
    if (h.control->is_inside_tree()) {
      top = h.control;
      break;
    }
  if (!top) return false;
  for (Weak<Control> cur(top); Control* c = cur.get();) {
    if (c->can_process() && _send(c, event)) return true;
    c = cur.get();
    if (!c) return true;  // freed by its handler
    cur = dynamic_cast<Control*>(c->get_parent());
  }
  return false;
}

void Gui::_cancel_touch(Control* c, int index, Vector2 design_pos) {
  if (!c) return;
  InputEventScreenTouch release(index, design_pos, false);
  // Lets the control tell a touch taken away from a real release. It goes to this control alone,
  // not up its parents, and clearing or replacing the captured slot is the caller's job.
  release.canceled = true;
  _send(c, release);
}

bool Gui::_pointer_event(InputEvent& event) {
  if (auto* t = event.as<InputEventScreenTouch>()) {
    const int idx = pointer_index(t->index);
    if (t->pressed) {
      bool consumed = false;
      Control* taker = _deliver_at(event, consumed);
      if (idx >= 0) _pressed[size_t(idx)] = taker;
      if (taker) {
        Weak<Control> alive(taker);
        // Ancestors that may take the touch over later (scroll containers) see it start.
        for (auto* a = dynamic_cast<Control*>(taker->get_parent()); a;
             a = dynamic_cast<Control*>(a->get_parent())) {
          if (a->get_mouse_filter() == Control::kMouseFilterIgnore || !a->can_process()) continue;
          std::unique_ptr<InputEvent> local = a->make_input_local(event);
          // The result is ignored on a press: ancestors only see the start here and can take over
          // during a later drag.
          a->_gui_intercept(*local);
        }
        // Looked up again because the intercept calls may have freed it. A taker that cannot have
        // focus ends the current focus, unless the owner is the taker itself or one of its
        // ancestors: a plain button inside a focused panel leaves the focus there.
        if ((taker = alive.get())) {
          if (taker->get_focus_mode() != Control::kFocusNone)
            set_focus(taker);
          else if (Control* f = _focus.get(); f && f != taker && !f->is_ancestor_of(taker))
            release_focus();
        }
      } else if (_focus) {
        release_focus();  // a tap on nothing ends editing
      }
      return consumed;
    }
    // Release: to the control that took the press, wherever the finger is now.
    Control* cap = idx >= 0 ? _pressed[size_t(idx)].get() : nullptr;
    // Emptied before the release is sent, so handlers already see this finger as up.
    if (idx >= 0) _pressed[size_t(idx)].reset();
    if (cap && cap->is_inside_tree()) {
      _send_up(cap, event, true);
      // Consumed even if no control accepted it, because the press belonged to the GUI.
      return true;
    }
    // Reached when no control holds the finger, for instance when its index has no slot or its
    // control has left the tree; the release then goes by position.
    bool consumed = false;
    _deliver_at(event, consumed);
    return consumed;
  }
  if (auto* d = event.as<InputEventScreenDrag>()) {
    const int idx = pointer_index(d->index);
    Control* cap = idx >= 0 ? _pressed[size_t(idx)].get() : nullptr;
    if (cap && cap->is_inside_tree()) {
      // An ancestor may take the touch over (a drag that turns into a scroll).
      for (auto* a = dynamic_cast<Control*>(cap->get_parent()); a;
           a = dynamic_cast<Control*>(a->get_parent())) {
        if (a->get_mouse_filter() == Control::kMouseFilterIgnore || !a->can_process() ||
            !a->is_visible_in_tree())
          continue;
        std::unique_ptr<InputEvent> local = a->make_input_local(event);
        // Asked from the nearest parent outwards, and the first to accept wins, so an inner scroll
        // container gets its chance before an outer one.
        if (a->_gui_intercept(*local)) {
          Weak<Control> taker(a);
          // The old control hears of the cancel before the new one gets the drag. Its handler may
          // free the new one, hence the weak taker.
          _cancel_touch(cap, d->index, d->position);
          _pressed[size_t(idx)] = taker;
          cap = taker.get();
          break;
        }
      }
      // After a takeover this same drag goes on to the new holder, so the motion that triggered
      // the scroll is not lost.
      if (cap) _send_up(cap, event, true);
      return true;
    }
    bool consumed = false;
    _deliver_at(event, consumed);
    return consumed;
  }
  if (auto* m = event.as<InputEventMouseMotion>()) {
    _hover_at(m->position);
    // Hover does not consume the motion, so it remains available outside the GUI.
    return false;
  }
  if (auto* b = event.as<InputEventMouseButton>()) {
    // The left button arrives as touch 0 too; only the wheel is the GUI's here.
    if (b->button_index < kMouseButtonWheelUp) return false;
    return _wheel_at(event);
  }
  return false;
}

bool Gui::_key_event(InputEvent& event) {
  Control* f = _focus.get();
  // A focus owner that is hidden keeps its focus but gets no keys.
  if (!f || !f->is_inside_tree() || !f->is_visible_in_tree()) return false;
  Weak<Control> cur(f);
  while (Control* c = cur.get()) {
    if (c->can_process() && _send(c, event)) return true;
    c = cur.get();
    if (!c) return false;
    cur = dynamic_cast<Control*>(c->get_parent());
  }
  return false;
}

bool Gui::input(InputEvent& event) {
  if (event.is_pointer()) return _pointer_event(event);
  switch (event.get_type()) {
    case InputEventType::kKey:
    case InputEventType::kText:
    case InputEventType::kTextEditing:
      return _key_event(event);
    default:
      return false;
  }
}

// ---- hover ---------------------------------------------------------------------------------

void Gui::_hover_at(Vector2 point) {
  _collect_hits(point, _hits);
  Control* target = nullptr;
  // A label over a button passes the pointer: the button is what is hovered.
  for (const Hit& h : _hits)
    if (h.control->get_mouse_filter() == Control::kMouseFilterStop) {
      target = h.control;
      break;
    }
  // With no stopping control under the point, the topmost passing one is hovered.
  if (!target && !_hits.empty()) target = _hits.front().control;
  if (target && !target->can_process()) target = nullptr;
  _set_hovered(target);
}

void Gui::_set_hovered(Control* c) {
  Control* old = _hovered.get();
  if (old == c) return;
  // Set before the callbacks, so a handler that asks for the hovered control gets the new one.
  _hovered = c;
  if (old) {
    old->_hovered = false;
    old->_hover_changed(false);
    old->queue_redraw();
    old->mouse_exited.emit();
  }
  // The exit handlers may have moved the hover or freed the new control; either way the weak
  // reference no longer matches and the enter step is skipped.
  if (c && _hovered.get() == c) {
    c->_hovered = true;
    c->_hover_changed(true);
    c->queue_redraw();
    c->mouse_entered.emit();
  }
}

// ---- focus ---------------------------------------------------------------------------------

void Gui::set_focus(Control* c) {
  if (!c || c->get_focus_mode() == Control::kFocusNone || c->get_tree() != &_tree) return;
  Control* old = _focus.get();
  if (old == c) return;
  // The owner changes before the old control is told. A switch emits focus_changed once, with the
  // new control, and no null in between.
  _focus = c;
  Weak<Control> now(c);
  if (old) {
    old->_focus_changed(false);
    old->queue_redraw();
    old->focus_exited.emit();
  }
  // Goes on only if the old control's handlers neither freed the new one nor moved the focus
  // elsewhere.
  if ((c = now.get()) && _focus.get() == c) {
    c->_focus_changed(true);
    c->queue_redraw();
    c->focus_entered.emit();
    if (now) focus_changed.emit(now.get());
    if (now) _follow_focus(now.get());
  }
}

void Gui::release_focus() {
  Control* old = _focus.get();
  // Cleared first, so the exit handlers find no focus owner and a nested release has nothing left
  // to do.
  _focus.reset();
  if (!old) return;
  old->_focus_changed(false);
  old->queue_redraw();
  old->focus_exited.emit();
  focus_changed.emit(nullptr);
}

void Gui::_follow_focus(Control* c) {
  Weak<Control> target(c);
  // Walks every ancestor, so with nested scroll containers each one that follows focus brings the
  // control into view, innermost first.
  for (Node* p = c->get_parent(); p && target; p = p->get_parent())
    if (auto* s = dynamic_cast<ScrollContainer*>(p))
      if (s->is_following_focus()) s->ensure_control_visible(target.get());
}

Control* Gui::get_pressed_control(int index) const {
  const int idx = pointer_index(index);
  return idx >= 0 ? _pressed[size_t(idx)].get() : nullptr;
}

void Gui::cancel_pointers() {
  for (int i = 0; i < kMaxPointers; ++i)
    if (Control* c = _pressed[size_t(i)].get()) {
      // Emptied first, so a handler that calls cancel_pointers again does not send this release
      // twice.
      _pressed[size_t(i)].reset();
      // No finger position is stored, so the control's centre stands in for it.
      _cancel_touch(c, i, c->get_screen_rect().get_center());
    }
}

void Gui::_control_exiting(Control* c) {
  if (_focus.get() == c) release_focus();
  if (_hovered.get() == c) _set_hovered(nullptr);
  // Fingers held by the control are let go without a canceled release, unlike in cancel_pointers.
  for (auto& p : _pressed)
    if (p.get() == c) p.reset();
}

}  // namespace engine
