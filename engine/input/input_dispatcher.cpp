/*
 * Turns SDL events, direct calls and scheduled pointer actions into input events and delivers them
 * to the nodes of a scene tree. Sources queue their events instead of delivering them; the input
 * phase hook advances the virtual time and calls flush, which adds due scheduled actions and
 * dispatches the batch. Fingers and the left mouse button share one pointer table, the mouse using
 * pointer 0. An event passes the nodes' _input, then gui_input, then the nodes' _unhandled_input,
 * until something marks it handled.
 */
#include "engine/input/input_dispatcher.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {

// Lets of() find a dispatcher from its tree; the constructor adds the entry and the destructor
// removes it.
struct Registration {
  const SceneTree* tree;
  InputDispatcher* dispatcher;
};
std::vector<Registration>& registry() {
  static std::vector<Registration> r;
  return r;
}

// Velocity is estimated over this much time, so one late or early event does not spike it.
constexpr double kVelocityWindow = 0.1;

// Derives a node's permission from its parent's result, so the walk in collect_targets need not
// climb the tree for each node. Modes not listed run only while the tree is not paused.
bool child_can_process(ProcessMode mode, bool parent_can, bool paused) {
  switch (mode) {
    case ProcessMode::kInherit:
      return parent_can;
    case ProcessMode::kAlways:
      return true;
    case ProcessMode::kWhenPaused:
      return paused;
    case ProcessMode::kDisabled:
      return false;
    default:
      return !paused;
  }
}

// Wheel steps are sent as mouse button events, so they count here too; touches emulated from the
// mouse do not.
bool is_mouse_event(const InputEvent& e) {
  return e.get_type() == InputEventType::kMouseButton ||
         e.get_type() == InputEventType::kMouseMotion;
}

// Echoes are left out so that holding Escape goes back once, not once per key repeat.
bool is_back_key(const InputEvent& e) {
  const auto* k = e.as<InputEventKey>();
  return k && k->pressed && !k->echo && (k->keycode == SDLK_ESCAPE || k->keycode == SDLK_AC_BACK);
}

}  // namespace

// The hook captures this and the destructor calls into the tree, so the tree has to outlive the
// dispatcher.
InputDispatcher::InputDispatcher(SceneTree& tree) : _tree(tree) {
  _hook = _tree.add_phase_hook(TreePhase::kInput, [this](double delta) {
    _virtual_time += delta;
    flush();
  });
  registry().push_back({&tree, this});
  _queue.reserve(16);
  _dispatching.reserve(16);
}

InputDispatcher::~InputDispatcher() {
  _tree.remove_phase_hook(_hook);
  std::erase_if(registry(), [this](const Registration& r) { return r.dispatcher == this; });
}

InputDispatcher* InputDispatcher::of(const SceneTree* tree) {
  auto& r = registry();
  // Searched from the back: if several dispatchers share a tree, the one registered last answers.
  for (size_t i = r.size(); i-- > 0;)
    if (r[i].tree == tree) return r[i].dispatcher;
  return nullptr;
}

void InputDispatcher::set_window_mapping(Vector2 window_size, const Transform2D& window_to_design) {
  _window_size = window_size;
  _to_design = window_to_design;
  _to_window = window_to_design.affine_inverse();
}

// ---- sources ----------------------------------------------------------------------------

KeyModifiers InputDispatcher::sdl_mods(uint16_t mod) const {
  KeyModifiers m;
  m.shift = (mod & KMOD_SHIFT) != 0;
  m.ctrl = (mod & KMOD_CTRL) != 0;
  m.alt = (mod & KMOD_ALT) != 0;
  m.meta = (mod & KMOD_GUI) != 0;
  return m;
}

// True means the event type is dealt with here, even when the event itself is dropped, such as a
// finger beyond the pointer limit; only other types give false.
bool InputDispatcher::push_sdl_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // SDL's touches made from the mouse: the mouse path below already gives finger 0.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      const double t = e.tfinger.timestamp / 1000.0;
      // SDL gives finger positions as fractions of the window, so they are scaled first: 0.5
      // across a window 1280 wide is 640.
      const Vector2 p =
          window_to_design({e.tfinger.x * _window_size.x, e.tfinger.y * _window_size.y});
      const int64_t owner = int64_t(e.tfinger.fingerId);
      // Each SDL finger id is tied to a small pointer index until it lifts. With finger 7 on
      // pointer 0, finger 9 gets pointer 1; once 7 lifts, the next new finger takes 0 again.
      int index = pointer_for_owner(owner);
      if (e.type == SDL_FINGERDOWN) {
        if (index < 0) index = free_pointer();
        if (index < 0) return true;  // more fingers than we track
        pointer_down(index, p, t, false);
        // Has to follow pointer_down, which resets the whole slot including its owner.
        _pointers[size_t(index)].owner = owner;
      } else if (index >= 0) {
        if (e.type == SDL_FINGERUP)
          pointer_up(index, p, t, false);
        else
          pointer_move(index, p, t, false);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL's mouse events made from touches: the touch itself is the event.
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const double t = e.button.timestamp / 1000.0;
      const Vector2 p = sdl_window_point(e.button.x, e.button.y);
      const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
      int button = kMouseButtonNone;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          button = kMouseButtonLeft;
          break;
        case SDL_BUTTON_RIGHT:
          button = kMouseButtonRight;
          break;
        case SDL_BUTTON_MIDDLE:
          button = kMouseButtonMiddle;
          break;
        default:
          break;
      }
      if (button == kMouseButtonNone) return true;
      // The mask changes before the event is built, so a press includes its own button and a
      // release no longer does. It is kept current even when nothing wants mouse events.
      if (pressed)
        _mouse_mask |= mouse_button_bit(button);
      else
        _mouse_mask &= ~mouse_button_bit(button);
      _mouse_position = p;
      if (wants_mouse()) {
        auto ev = std::make_unique<InputEventMouseButton>();
        ev->button_index = button;
        ev->button_mask = _mouse_mask;
        ev->position = p;
        ev->pressed = pressed;
        ev->double_click = pressed && e.button.clicks >= 2;
        ev->modifiers = _mods;
        ev->set_timestamp(t);
        push_event(std::move(ev));
      }
      // If a finger already holds pointer 0, the click makes no touch, and the owner check keeps
      // its release from ending that finger's touch.
      if (button == kMouseButtonLeft) {
        if (pressed) {
          if (!_pointers[0].down) {
            pointer_down(0, p, t, true);
            _pointers[0].owner = kMouseOwner;
          }
        } else if (_pointers[0].down && _pointers[0].owner == kMouseOwner) {
          pointer_up(0, p, t, true);
        }
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      const double t = e.motion.timestamp / 1000.0;
      const Vector2 p = sdl_window_point(e.motion.x, e.motion.y);
      // Needs the previous position, so it comes before the assignment below.
      const Vector2 rel = p - _mouse_position;
      _mouse_position = p;
      Vector2 vel = track(_mouse, p, t);
      if (wants_mouse()) {
        auto ev = std::make_unique<InputEventMouseMotion>();
        ev->button_mask = _mouse_mask;
        ev->position = p;
        ev->relative = rel;
        ev->velocity = vel;
        ev->modifiers = _mods;
        ev->set_timestamp(t);
        push_event(std::move(ev));
      }
      if (_pointers[0].down && _pointers[0].owner == kMouseOwner) pointer_move(0, p, t, true);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      if (!wants_mouse()) return true;
      const double t = e.wheel.timestamp / 1000.0;
      float dy = e.wheel.preciseY, dx = e.wheel.preciseX;
      // With flipped scrolling SDL reports both axes negated; this turns them back.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
      }
      // One wheel event becomes one press and release pair per axis whatever its size: a vertical
      // scroll of 2.5 gives a single pair with factor 2.5.
      auto emit_wheel = [&](int button, float amount) {
        for (bool pressed : {true, false}) {
          auto ev = std::make_unique<InputEventMouseButton>();
          ev->button_index = button;
          ev->button_mask = _mouse_mask;
          ev->position = _mouse_position;
          ev->pressed = pressed;
          ev->factor = amount;
          ev->modifiers = _mods;
          ev->set_timestamp(t);
          push_event(std::move(ev));
        }
      };
      if (dy > 0) emit_wheel(kMouseButtonWheelUp, dy);
      if (dy < 0) emit_wheel(kMouseButtonWheelDown, -dy);
      if (dx > 0) emit_wheel(kMouseButtonWheelRight, dx);
      if (dx < 0) emit_wheel(kMouseButtonWheelLeft, -dx);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      _mods = sdl_mods(e.key.keysym.mod);
      key(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0, _mods,
          e.key.timestamp / 1000.0, e.key.keysym.scancode);
      return true;
    }
    case SDL_TEXTINPUT:
      text(e.text.text, e.text.timestamp / 1000.0);
      return true;
    case SDL_TEXTEDITING: {
      auto ev = std::make_unique<InputEventTextEditing>();
      ev->text = e.edit.text;
      ev->cursor = e.edit.start;
      ev->selection = e.edit.length;
      ev->set_timestamp(e.edit.timestamp / 1000.0);
      push_event(std::move(ev));
      return true;
    }
    default:
      return false;
  }
}

void InputDispatcher::push_event(std::unique_ptr<InputEvent> event) {
  // Null is dropped here because flush dereferences each queued entry.
  if (event) _queue.push_back(std::move(event));
}

int InputDispatcher::pointer_for_owner(int64_t owner) const {
  // The down test matters: a released pointer keeps its old owner until the next press resets the
  // slot.
  for (int i = 0; i < kMaxPointers; ++i)
    if (_pointers[size_t(i)].down && _pointers[size_t(i)].owner == owner) return i;
  return -1;
}

int InputDispatcher::free_pointer() const {
  for (int i = 0; i < kMaxPointers; ++i)
    if (!_pointers[size_t(i)].down) return i;
  return -1;
}

// Given x 0 at 0.00 s, 10 at 0.05 s and 24 at 0.12 s, a new x of 28 at 0.14 s is measured against
// the sample at 0.05 s: 18 / 0.09 gives 200 per second. The sample at 0.00 s is outside the
// window.
Vector2 InputDispatcher::track(Pointer& p, Vector2 position, double t) {
  // The oldest sample within the window (else the newest one) against this one.
  const Sample* from = nullptr;
  for (int k = 0; k < p.sample_count; ++k) {
    // sample_head is the next slot to write, so this is the k-th newest sample. Adding the size
    // keeps the left side from going negative: in a ring of 8, head 1 and k 2 give slot 6.
    int i = (p.sample_head - 1 - k + int(p.samples.size())) % int(p.samples.size());
    const Sample& s = p.samples[size_t(i)];
    // The newest sample is accepted whatever its age, so a move after a long rest gives a low
    // speed instead of keeping the old one.
    if (from && t - s.t > kVelocityWindow) break;
    from = &s;
  }
  // Samples with the same time keep the previous velocity instead of dividing by zero.
  if (from && t - from->t > 1e-9) p.velocity = (position - from->p) / float(t - from->t);
  p.samples[size_t(p.sample_head)] = {t, position};
  p.sample_head = (p.sample_head + 1) % int(p.samples.size());
  p.sample_count = std::min(p.sample_count + 1, int(p.samples.size()));
  p.position = position;
  return p.velocity;
}

void InputDispatcher::pointer_down(int index, Vector2 position, double t, bool emulated) {
  if (index < 0 || index >= kMaxPointers) {
    log_error("Touch index out of range: %d", index);
    return;
  }
  t = stamp(t);
  Pointer& p = _pointers[size_t(index)];
  // A press on a held pointer first cancels the old touch, so handlers see a release between two
  // presses. It must run before the reset, which wipes the position and the emulated flag it
  // reads.
  if (p.down) pointer_up(index, p.position, t, p.emulated, true);
  p = Pointer{};
  p.down = true;
  p.emulated = emulated;
  // Stores the first sample, so the first move already has something to measure its velocity from.
  track(p, position, t);
  p.velocity = {};
  auto ev = std::make_unique<InputEventScreenTouch>(index, position, true);
  ev->emulated = emulated;
  ev->set_timestamp(t);
  push_event(std::move(ev));
}

void InputDispatcher::pointer_move(int index, Vector2 position, double t, bool emulated) {
  if (index < 0 || index >= kMaxPointers) return;
  Pointer& p = _pointers[size_t(index)];
  if (!p.down) return;  // motion without a press: only hover, which touches do not have
  t = stamp(t);
  auto ev = std::make_unique<InputEventScreenDrag>();
  ev->index = index;
  // Taken before track(), which overwrites p.position; afterwards the difference would be zero.
  ev->relative = position - p.position;
  ev->velocity = track(p, position, t);
  ev->position = position;
  ev->emulated = emulated;
  ev->set_timestamp(t);
  push_event(std::move(ev));
}

void InputDispatcher::pointer_up(int index, Vector2 position, double t, bool emulated,
                                 bool canceled) {
  if (index < 0 || index >= kMaxPointers) return;
  Pointer& p = _pointers[size_t(index)];
  if (!p.down) return;
  t = stamp(t);
  p.down = false;
  // The slot keeps its last position after release, so get_touch_position still answers with the
  // place where the touch ended.
  p.position = position;
  auto ev = std::make_unique<InputEventScreenTouch>(index, position, false);
  ev->emulated = emulated;
  ev->canceled = canceled;
  ev->set_timestamp(t);
  push_event(std::move(ev));
}

void InputDispatcher::cancel_pointers() {
  for (int i = 0; i < kMaxPointers; ++i) {
    Pointer& p = _pointers[size_t(i)];
    if (p.down) pointer_up(i, p.position, -1, p.emulated, true);
  }
  // After this, a late release of the left button finds pointer 0 already up and makes no second
  // touch event.
  _mouse_mask = 0;
}

void InputDispatcher::key(int32_t keycode, bool pressed, bool echo, KeyModifiers mods, double t,
                          int32_t scancode) {
  auto ev = std::make_unique<InputEventKey>();
  ev->keycode = keycode;
  ev->scancode = scancode ? scancode : int32_t(SDL_GetScancodeFromKey(keycode));
  ev->key_name = SDL_GetKeyName(keycode);
  ev->pressed = pressed;
  ev->echo = pressed && echo;
  ev->modifiers = mods;
  ev->set_timestamp(stamp(t));
  // A keycode is listed once however many echoes arrive, so a single release is enough to clear
  // it.
  auto it = std::find(_keys_down.begin(), _keys_down.end(), keycode);
  if (pressed && it == _keys_down.end()) _keys_down.push_back(keycode);
  if (!pressed && it != _keys_down.end()) _keys_down.erase(it);
  push_event(std::move(ev));
}

bool InputDispatcher::key_by_name(std::string_view name, bool pressed, bool echo, KeyModifiers mods,
                                  double t) {
  // SDL needs a terminated string, which a string_view does not promise.
  std::string n(name);
  SDL_Keycode code = SDL_GetKeyFromName(n.c_str());
  if (code == SDLK_UNKNOWN) {
    log_error("Unknown key name: %s", n);
    return false;
  }
  key(code, pressed, echo, mods, t);
  return true;
}

void InputDispatcher::text(std::string utf8, double t) {
  auto ev = std::make_unique<InputEventText>(std::move(utf8));
  ev->set_timestamp(stamp(t));
  push_event(std::move(ev));
}

void InputDispatcher::schedule_pointer(double t, ActionKind kind, int index, Vector2 position) {
  Scheduled s{t, _scheduled_seq++, kind, index, position};
  // Keeps the list sorted by time, with the sequence number settling ties: a down and an up both
  // scheduled for 1.0 go out in the order they were added.
  auto it = std::upper_bound(_scheduled.begin(), _scheduled.end(), s,
                             [](const Scheduled& a, const Scheduled& b) {
                               return a.t < b.t || (a.t == b.t && a.seq < b.seq);
                             });
  _scheduled.insert(it, s);
}

void InputDispatcher::release_scheduled() {
  // The small margin absorbs rounding in a clock summed from frame steps: ten steps of 0.1 add up
  // to slightly less than 1.0, which would delay an action due at 1.0 by a frame.
  const double t_now = now() + 1e-9;
  size_t n = 0;
  while (n < _scheduled.size() && _scheduled[n].t <= t_now) ++n;
  // The calls below only queue events and run no handlers, so _scheduled does not change under the
  // loop. They pass the scheduled time rather than the current one, so actions released together
  // keep their spacing.
  for (size_t i = 0; i < n; ++i) {
    const Scheduled& s = _scheduled[i];
    switch (s.kind) {
      case ActionKind::kDown:
        pointer_down(s.index, s.position, s.t);
        break;
      case ActionKind::kMove:
        pointer_move(s.index, s.position, s.t);
        break;
      case ActionKind::kUp:
        pointer_up(s.index, s.position, s.t);
        break;
    }
  }
  _scheduled.erase(_scheduled.begin(), _scheduled.begin() + long(n));
}

// ---- mouse opt-in ------------------------------------------------------------------------

void InputDispatcher::set_node_receives_mouse(Node* node, bool on) {
  // Also sweeps out nodes that are gone, and removing the node first means that switching it on
  // twice leaves one entry.
  std::erase_if(_mouse_nodes, [node](const Weak<Node>& w) { return !w || w.get() == node; });
  if (on && node) _mouse_nodes.emplace_back(node);
}

bool InputDispatcher::node_receives_mouse(const Node* node) const {
  if (_mouse_all) return true;
  for (auto& w : _mouse_nodes)
    if (w.get() == node) return true;
  return false;
}

// Decides whether mouse events are built at all; node_receives_mouse then decides per node, so one
// node opting in does not expose the others. Entries of deleted nodes do not count.
bool InputDispatcher::wants_mouse() const {
  if (_mouse_all || _mouse_gui) return true;
  for (auto& w : _mouse_nodes)
    if (w) return true;
  return false;
}

// ---- state -------------------------------------------------------------------------------

bool InputDispatcher::is_touch_pressed(int index) const {
  // Reflects what has been queued, not what has been delivered: a press and release before the
  // next flush already read as not pressed, though handlers have seen neither.
  return index >= 0 && index < kMaxPointers && _pointers[size_t(index)].down;
}

Vector2 InputDispatcher::get_touch_position(int index) const {
  if (index < 0 || index >= kMaxPointers) return {};
  return _pointers[size_t(index)].position;
}

int InputDispatcher::get_touch_count() const {
  int n = 0;
  for (auto& p : _pointers) n += p.down ? 1 : 0;
  return n;
}

bool InputDispatcher::is_key_pressed(int32_t keycode) const {
  return std::find(_keys_down.begin(), _keys_down.end(), keycode) != _keys_down.end();
}

bool InputDispatcher::is_key_pressed(std::string_view name) const {
  std::string n(name);
  SDL_Keycode code = SDL_GetKeyFromName(n.c_str());
  return code != SDLK_UNKNOWN && is_key_pressed(code);
}

void InputDispatcher::start_text_input(const Rect2& caret_rect) {
  // Set before the video check, so the flag follows the request even where SDL has no video.
  _text_active = true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  Vector2 a = design_to_window(caret_rect.position);
  Vector2 b = design_to_window(caret_rect.end());
  // Both corners are mapped and the size is at least 1 by 1, so a caret of zero width still gives
  // SDL a usable rectangle.
  SDL_Rect r{int(a.x), int(a.y), std::max(1, int(b.x - a.x)), std::max(1, int(b.y - a.y))};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

void InputDispatcher::stop_text_input() {
  _text_active = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

// ---- dispatch ----------------------------------------------------------------------------

void InputDispatcher::flush() {
  // Runs first so that due actions join this batch, behind events already queued.
  release_scheduled();
  // A handler may call flush itself; without the guard, the nested call would clear _dispatching
  // while the loop below is still reading it.
  if (_queue.empty() || _dispatch_running) return;
  _dispatch_running = true;
  // Events queued by handlers wait for the next frame.
  _dispatching.clear();
  _dispatching.swap(_queue);
  for (auto& ev : _dispatching) dispatch(*ev);
  _dispatching.clear();
  _dispatch_running = false;
}

void InputDispatcher::collect_targets(std::vector<Target>& targets) {
  targets.clear();
  _walk.clear();
  const bool paused = _tree.is_paused();
  _targets_paused = paused;
  Node* root = _tree.get_root();
  if (!root) return;
  // The root has no parent, so an inheriting root is treated as running only while the tree is not
  // paused.
  _walk.push_back({root, !paused, 0});
  uint32_t seq = 0;
  while (!_walk.empty()) {
    WalkItem w = _walk.back();
    _walk.pop_back();
    Node* n = w.node;
    const bool can = child_can_process(n->get_process_mode(), w.can, paused);
    // Without a layer_of callback all nodes stay on layer 0 and tree order alone decides.
    const int layer = layer_of && n != root ? layer_of(n, w.layer) : w.layer;
    if (can && n->is_processing_input() && !n->is_queued_for_deletion())
      targets.push_back({layer, seq++, n, Weak<Node>(n)});
    auto& ch = n->children();
    // Children are visited even if this node may not process, since a kAlways child still can.
    // Pushing them in reverse pops the first child first: a root with children A (holding A1) and
    // B is numbered root 0, A 1, A1 2, B 3, so B is asked first and the root last.
    for (size_t i = ch.size(); i-- > 0;) _walk.push_back({ch[i].get(), can, layer});
  }
  // Top layer first; within a layer, the last in tree order first.
  std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
    return a.layer != b.layer ? a.layer > b.layer : a.seq > b.seq;
  });
}

bool InputDispatcher::node_takes(const Node* node, const InputEvent& event) const {
  // Asked again right before each delivery, because an earlier handler may have removed the node
  // or queued it for deletion since the targets were collected.
  if (!node->is_inside_tree() || node->is_queued_for_deletion()) return false;
  // A handler paused or unpaused the tree: ask the node again.
  if (_tree.is_paused() != _targets_paused && !node->can_process()) return false;
  if (is_mouse_event(event) && !node_receives_mouse(node)) return false;
  return true;
}

void InputDispatcher::run_pass(const std::vector<Target>& targets, InputEvent& event,
                               bool unhandled) {
  for (size_t i = 0; i < targets.size() && !event.is_handled(); ++i) {
    // Read through the weak reference, since a handler earlier in the pass may have destroyed the
    // node and left the raw pointer dangling.
    Node* n = targets[i].weak.get();
    if (!n || !node_takes(n, event)) continue;
    if (unhandled)
      n->_unhandled_input(event);
    else
      n->_input(event);
  }
}

void InputDispatcher::dispatch(InputEvent& event) {
  // Sees the event before any node; if it marks the event handled, the passes below deliver it to
  // none of them.
  if (on_event) on_event(event);
  // A handler that dispatches an event itself gets its own target list.
  std::vector<Target> nested;
  // The outermost dispatch reuses _targets to save an allocation. A nested one must not, as
  // refilling that list would pull it from under the outer loop.
  std::vector<Target>& targets = _dispatch_depth == 0 ? _targets : nested;
  ++_dispatch_depth;
  collect_targets(targets);
  run_pass(targets, event, false);
  // Sits between the two passes, so a node's _input can take an event ahead of the GUI while
  // _unhandled_input gets only what the GUI left.
  if (!event.is_handled() && gui_input && (!is_mouse_event(event) || _mouse_gui))
    if (gui_input(event)) event.set_handled();
  // Uses the same target list, so nodes added during the first pass do not get this event.
  if (!event.is_handled()) run_pass(targets, event, true);
  --_dispatch_depth;
  // Comes last, so a node or the GUI can use Escape or the back key, say to close a popup, and
  // stop the go-back action by marking the event handled.
  if (!event.is_handled() && is_back_key(event) && on_go_back) on_go_back();
}

}  // namespace engine
