#pragma once
// The controls' side of a scene tree: one per tree, made when the first control enters it.
//
// Layout: containers that must place their children again and controls whose minimum size
// changed are queued; the tree's layout phase works through the queue (parents before
// children, repeated until nothing changes, at most a few rounds) so a frame is drawn with a
// settled layout.
//
// Input: the GUI hook of the tree's input dispatcher (attached when a dispatcher exists). A
// pointer press goes to the top control under it: the top canvas layer first, within a layer
// the last child first, skipping hidden controls, points outside a clipping ancestor and
// controls that ignore the pointer. A control that accepts the event or stops the pointer
// ends the search and takes that finger: its drags and its release come to it wherever they
// are. A control that passes lets the next one under the point try. A press gives the focus
// to a focusable control and takes it from the focus owner otherwise. Keys and text go to the
// focus owner, then up its parent controls. Paused controls get nothing, but one that stops
// the pointer still blocks what lies below it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"

namespace engine {

class Control;
class InputEvent;
class InputDispatcher;
class Node;

class Gui : public Object {
 public:
  static constexpr int kMaxPointers = 10;
  static constexpr int kMaxLayoutRounds = 8;

  // The tree's GUI, made on first use.
  static Gui* of(SceneTree* tree);
  // nullptr when the tree has none yet.
  static Gui* find(const SceneTree* tree);

  explicit Gui(SceneTree& tree);
  ~Gui() override;
  SceneTree& tree() const { return _tree; }

  // Installs the GUI hook on the dispatcher (done by itself when the tree has one).
  void attach_input(InputDispatcher& input);
  // The hook: true when a control consumed the event.
  bool input(InputEvent& event);

  // ---- layout ------------------------------------------------------------------------------
  void queue_sort(Control* container);
  void queue_minimum_size_update(Control* control);
  // Runs the queued layout work now (the layout phase does it every frame).
  void run_layout();
  bool is_layout_pending() const { return !_sort_queue.empty() || !_min_queue.empty(); }
  // The size top-level controls are anchored to: the visible screen.
  Vector2 get_viewport_size() const;

  // ---- focus and pointer -------------------------------------------------------------------
  Control* get_focus_owner() const { return _focus.get(); }
  // Refused for a control whose focus mode is none or that is outside this tree.
  void set_focus(Control* control);
  void release_focus();
  Control* get_hovered_control() const { return _hovered.get(); }
  // The control that took a finger's press, if it is still down.
  Control* get_pressed_control(int index = 0) const;
  // The top control under a point in design units that takes the pointer (stop or pass).
  Control* get_control_at(Vector2 point) const;
  // Releases every finger's control with a canceled release (a page changed under a finger).
  void cancel_pointers();

  // The event being delivered to a control (accept_event marks it).
  InputEvent* get_current_event() const { return _current; }

  Signal<Control*> focus_changed;

 private:
  friend class Control;
  struct Hit {
    int layer;
    uint32_t seq;
    Control* control;
  };

  void _layout_phase();
  void _ensure_input();
  void _collect_hits(Vector2 point, std::vector<Hit>& out) const;
  void _visit(Node* node, int layer, const Transform2D& canvas, const Transform2D& chain,
              bool linked, Vector2 point, std::vector<Hit>& out, uint32_t& seq, bool hidden) const;
  // Offers the event to the controls under its point. Returns the control that took it (it
  // accepted it or stops the pointer); `consumed` also covers a paused control that blocks.
  Control* _deliver_at(InputEvent& event, bool& consumed);
  bool _wheel_at(InputEvent& event);
  // Gives the event to `c` (in its coordinates); true when accepted.
  bool _send(Control* c, InputEvent& event);
  // Sends to `c` and, while not accepted and the pointer passes, up its parent controls.
  Control* _send_up(Control* c, InputEvent& event, bool pointer);
  bool _pointer_event(InputEvent& event);
  bool _key_event(InputEvent& event);
  void _hover_at(Vector2 point);
  void _set_hovered(Control* c);
  void _cancel_touch(Control* c, int index, Vector2 design_pos);
  void _control_exiting(Control* c);
  void _follow_focus(Control* c);

  SceneTree& _tree;
  Weak<Node> _root;
  int _hook = 0;
  Weak<InputDispatcher> _input;
  Weak<Object> _viewport;

  std::vector<Weak<Control>> _sort_queue, _min_queue;
  std::vector<Weak<Control>> _sort_work, _min_work;
  std::vector<std::pair<int, Control*>> _sort_order;

  Weak<Control> _focus;
  Weak<Control> _hovered;
  std::array<Weak<Control>, kMaxPointers> _pressed{};
  InputEvent* _current = nullptr;
  mutable std::vector<Hit> _hits;
  bool _in_layout = false;
  const void* _seen_theme = nullptr;
  uint64_t _seen_version = 0;
  uint64_t _seen_layout_version = 0;
};

}  // namespace engine
