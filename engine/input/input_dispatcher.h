#pragma once
// Turns SDL events (and injected ones) into InputEvents in design coordinates and hands them to
// the tree in the input phase of each frame.
//
// Pointer model: one physical action gives one logical event. Real touches become
// InputEventScreenTouch/Drag; the desktop mouse's left button becomes finger 0 marked
// `emulated`. SDL's own synthesised twins (mouse events made from touches, touches made from
// the mouse) are dropped. Mouse button/motion events are made only for code that asks.
//
// Dispatch of each queued event: `_input` of every node that can take it, from the top canvas
// layer down and, within a layer, from the last node in tree order to the first (children
// before their parent, later siblings first); then the GUI hook (the controls); then
// `_unhandled_input` in the same order. A handled event stops. Paused nodes (can_process()
// false) and nodes with input processing off get nothing.
//
// The back request: Escape (desktop) and the Android back key are delivered as key events
// first, so an open popup can take them; when nothing handles the press, `on_go_back` runs.
//
// One dispatcher per tree; destroy it before its tree.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_event.h"

namespace engine {

class InputDispatcher : public Object {
 public:
  static constexpr int kMaxPointers = 10;

  explicit InputDispatcher(SceneTree& tree);
  ~InputDispatcher() override;

  // The dispatcher of `tree`, or nullptr.
  static InputDispatcher* of(const SceneTree* tree);
  SceneTree& tree() const { return _tree; }

  // ---- coordinates and time --------------------------------------------------------------
  // Window size in window coordinates (SDL's, not drawable pixels) and the map from window
  // coordinates to design units; the viewport keeps them current.
  void set_window_mapping(Vector2 window_size, const Transform2D& window_to_design);
  Vector2 window_to_design(Vector2 window_point) const { return _to_design.xform(window_point); }
  Vector2 design_to_window(Vector2 design_point) const { return _to_window.xform(design_point); }
  // The clock of event timestamps, in seconds. Unset, a virtual clock advanced by the deltas
  // of the input phase (scaled time) is used; the app driver sets SDL ticks in a window and
  // its virtual clock headless.
  void set_clock(std::function<double()> clock) { _clock = std::move(clock); }
  double now() const { return _clock ? _clock() : _virtual_time; }

  // ---- sources ---------------------------------------------------------------------------
  // Converts and queues an SDL event; returns whether it was an input event (window, quit and
  // other events are the caller's).
  bool push_sdl_event(const SDL_Event& event);
  // Queues an event for the next input phase.
  void push_event(std::unique_ptr<InputEvent> event);

  // Pointer actions in design units at time `t` (< 0: now). They keep the pointer state
  // (relative motion, velocity) and queue the events; SDL events and the injector use them.
  void pointer_down(int index, Vector2 position, double t = -1, bool emulated = false);
  void pointer_move(int index, Vector2 position, double t = -1, bool emulated = false);
  void pointer_up(int index, Vector2 position, double t = -1, bool emulated = false,
                  bool canceled = false);
  // Releases every finger that is down, marked canceled (focus lost).
  void cancel_pointers();
  // A key by SDL keycode; the name comes from SDL. Returns false for an unknown name.
  void key(int32_t keycode, bool pressed, bool echo = false, KeyModifiers mods = {}, double t = -1,
           int32_t scancode = 0);
  bool key_by_name(std::string_view name, bool pressed, bool echo = false, KeyModifiers mods = {},
                   double t = -1);
  void text(std::string utf8, double t = -1);

  // Actions due at a later time on the input clock (the injector's drags).
  enum class ActionKind { kDown, kMove, kUp };
  void schedule_pointer(double t, ActionKind kind, int index, Vector2 position);
  bool has_scheduled() const { return !_scheduled.empty(); }

  // ---- dispatch --------------------------------------------------------------------------
  // Dispatches the queued events and the scheduled actions that are due (the input phase
  // calls it).
  void flush();
  // Dispatches one event now (not queued).
  void dispatch(InputEvent& event);
  int queued_count() const { return int(_queue.size()); }

  // The controls' entry: gets each event after `_input`; returns true when it consumed it.
  std::function<bool(InputEvent&)> gui_input;
  // Runs when a back request (Escape, the back key) was not handled by anyone.
  std::function<void()> on_go_back;
  // Tells the canvas layer a node's descendants belong to: given the node and the layer of its
  // parent, returns the layer of the node's subtree (scene2d installs it).
  std::function<int(Node*, int)> layer_of;
  // Runs for every event before it is dispatched (recorders, the monkey's log).
  std::function<void(const InputEvent&)> on_event;

  // ---- mouse events for code that asks --------------------------------------------------
  // Every node gets mouse button/motion events.
  void set_mouse_events_enabled(bool on) { _mouse_all = on; }
  bool is_mouse_events_enabled() const { return _mouse_all; }
  // Only this node gets them (in addition to the global switch).
  void set_node_receives_mouse(Node* node, bool on);
  bool node_receives_mouse(const Node* node) const;
  // The GUI hook gets them too.
  void set_gui_receives_mouse(bool on) { _mouse_gui = on; }

  // ---- state -----------------------------------------------------------------------------
  bool is_touch_pressed(int index) const;
  Vector2 get_touch_position(int index) const;
  int get_touch_count() const;
  bool is_key_pressed(int32_t keycode) const;
  bool is_key_pressed(std::string_view name) const;
  KeyModifiers get_modifiers() const { return _mods; }
  Vector2 get_mouse_position() const { return _mouse_position; }

  // ---- text input (line edits) ----------------------------------------------------------
  // Turns on text events and the input method, placing its window near `caret_rect` (design).
  void start_text_input(const Rect2& caret_rect = {});
  void stop_text_input();
  bool is_text_input_active() const { return _text_active; }

 private:
  struct Sample {
    double t = 0;
    Vector2 p;
  };
  struct Pointer {
    bool down = false;
    int64_t owner = 0;  // SDL finger id, or kMouseOwner
    bool emulated = false;
    Vector2 position;
    Vector2 velocity;
    std::array<Sample, 8> samples{};
    int sample_count = 0;
    int sample_head = 0;
  };
  struct Target {
    int layer;
    uint32_t seq;
    Node* node;
    Weak<Node> weak;
  };
  struct Scheduled {
    double t;
    uint64_t seq;
    ActionKind kind;
    int index;
    Vector2 position;
  };

  static constexpr int64_t kMouseOwner = INT64_MIN;

  double stamp(double t) const { return t < 0 ? now() : t; }
  bool wants_mouse() const;
  int pointer_for_owner(int64_t owner) const;
  int free_pointer() const;
  Vector2 track(Pointer& p, Vector2 position, double t);
  void release_scheduled();
  void collect_targets(std::vector<Target>& targets);
  void run_pass(const std::vector<Target>& targets, InputEvent& event, bool unhandled);
  bool node_takes(const Node* node, const InputEvent& event) const;
  Vector2 sdl_window_point(int x, int y) const { return window_to_design({float(x), float(y)}); }
  KeyModifiers sdl_mods(uint16_t mod) const;

  SceneTree& _tree;
  int _hook = 0;
  std::function<double()> _clock;
  double _virtual_time = 0;

  Vector2 _window_size{720, 1280};
  Transform2D _to_design;
  Transform2D _to_window;

  std::vector<std::unique_ptr<InputEvent>> _queue;
  std::vector<std::unique_ptr<InputEvent>> _dispatching;
  std::vector<Scheduled> _scheduled;
  uint64_t _scheduled_seq = 0;
  std::vector<Target> _targets;
  struct WalkItem {
    Node* node;
    bool can;
    int layer;
  };
  std::vector<WalkItem> _walk;
  bool _targets_paused = false;
  bool _dispatch_running = false;
  int _dispatch_depth = 0;

  std::array<Pointer, kMaxPointers> _pointers{};
  Pointer _mouse;  // motion tracking of the mouse itself (hover velocity)
  int _mouse_mask = 0;
  Vector2 _mouse_position;
  std::vector<int32_t> _keys_down;
  KeyModifiers _mods;
  bool _mouse_all = false;
  bool _mouse_gui = false;
  std::vector<Weak<Node>> _mouse_nodes;
  bool _text_active = false;
};

}  // namespace engine
