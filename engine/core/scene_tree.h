#pragma once
// The scene tree and its frame loop. A frame is: posted work, input, fixed-rate physics steps
// (60 Hz, accumulator), per-frame updates in tree order, timers and tweens, frame waiters,
// layout, deferred calls, frees, drawing. Other modules plug into the phases through hooks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace engine {

class SceneTree;

// A one-shot timer owned by the tree; `co_await tree.create_timer(0.5);`
class SceneTreeTimer : public RefCounted {
 public:
  double time_left() const { return _time_left; }
  void set_time_left(double t) { _time_left = t; }
  Signal<> timeout;

 private:
  friend class SceneTree;
  double _time_left = 0;
  bool _process_always = true;
  bool _physics = false;
  bool _ignore_time_scale = false;
};

// Awaiting a timer keeps it alive and resumes when it fires.
struct TimerAwaiter {
  Ref<SceneTreeTimer> timer;
  detail::SignalAwaiter<> inner;
  explicit TimerAwaiter(Ref<SceneTreeTimer> t) : timer(std::move(t)), inner(&timer->timeout) {}
  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    inner.await_suspend(h);
  }
  void await_resume() {}
};
inline TimerAwaiter operator co_await(Ref<SceneTreeTimer> t) {
  return TimerAwaiter(std::move(t));
}

// Something the tree advances in its "timers and tweens" phase (tweens implement it).
class TreeProcessItem {
 public:
  virtual ~TreeProcessItem() = default;
  // Returns false once the item is finished and can be dropped.
  virtual bool tree_process(double delta, bool tree_paused) = 0;
};

enum class TreePhase {
  kInput,        // after posted work; input is dispatched here
  kPhysicsStep,  // once per fixed step, before _physics_process (the physics world steps here)
  kLayout,       // after frame waiters: control layout
  kPostFrame,    // after frees: drawing
};

class SceneTree {
 public:
  SceneTree();
  ~SceneTree();
  SceneTree(const SceneTree&) = delete;
  SceneTree& operator=(const SceneTree&) = delete;

  // The tree that runs now (the last one created that still exists).
  static SceneTree* current();

  Node* get_root() const { return _root.get(); }
  Node* get_current_scene() const { return _current_scene; }
  // Adds `scene` below the root and makes it current; the previous current scene stays.
  Node* add_scene(std::unique_ptr<Node> scene, bool make_current = true);
  void set_current_scene(Node* scene) { _current_scene = scene; }

  bool is_paused() const { return _paused; }
  void set_paused(bool paused);
  double get_time_scale() const { return _time_scale; }
  void set_time_scale(double s) { _time_scale = s < 0 ? 0 : s; }

  int physics_ticks_per_second = 60;
  int max_physics_steps_per_frame = 8;

  // A one-shot timer. By default it runs while the tree is paused.
  Ref<SceneTreeTimer> create_timer(double seconds, bool process_always = true,
                                   bool process_in_physics = false, bool ignore_time_scale = false);
  // A tween that belongs to no node.
  Ref<Tween> create_tween();
  void add_process_item(std::shared_ptr<TreeProcessItem> item);

  // Runs after layout, before frees. With an owner, skipped when the owner is gone by then.
  void call_deferred(std::function<void()> fn, const Object* owner = nullptr);
  void queue_delete(Node* node);

  int add_phase_hook(TreePhase phase, std::function<void(double)> fn);
  void remove_phase_hook(int id);

  // Runs one frame of `delta` real seconds (scaled by the time scale).
  void step(double delta);
  uint64_t get_frame() const { return _frame; }
  // Scaled time run so far.
  double get_time() const { return _time; }
  double get_last_delta() const { return _last_delta; }
  double get_physics_delta() const { return 1.0 / physics_ticks_per_second; }
  bool is_in_physics_frame() const { return _in_physics; }

  std::vector<Node*> get_nodes_in_group(std::string_view group) const;
  // Calls fn on each node below the root in tree order (parents before children).
  void for_each_node(const std::function<void(Node*)>& fn) const;

  void quit(int exit_code = 0);
  bool is_quit_requested() const { return _quit; }
  int get_exit_code() const { return _exit_code; }

  TaskScope& task_scope() { return _scope; }

  Signal<Node*> node_added;
  Signal<Node*> node_removed;
  Signal<> process_frame;  // every frame, after timers and tweens: "the next frame"
  Signal<> physics_frame;  // after every fixed step
  Signal<> tree_changed;
  // The pause began (true) or ended (false); only on a real change.
  Signal<bool> pause_changed;
  // A child moved among its siblings (draw order changes with it); gives the moved child.
  Signal<Node*> child_order_changed;
  // The app goes to the background or is ending: a phone may end it without a word, so what
  // waits to be stored is queued now (the queued writes land right after).
  Signal<> leaving_foreground;

 private:
  friend class Node;
  void process_node(Node* node, double delta, bool parent_can, bool physics);
  void process_timers(double delta, double unscaled, bool physics);
  void run_hooks(TreePhase phase, double delta);
  void flush_deferred();
  void flush_frees();

  struct Deferred {
    std::function<void()> fn;
    std::weak_ptr<detail::LifeToken> owner;
    bool has_owner = false;
  };
  struct Hook {
    int id;
    TreePhase phase;
    std::function<void(double)> fn;
  };

  TaskScope _scope;  // declared first: destroyed last
  std::unique_ptr<Node> _root;
  Node* _current_scene = nullptr;
  SceneTree* _previous = nullptr;
  bool _paused = false;
  double _time_scale = 1.0;
  double _physics_accumulator = 0;
  double _time = 0;
  double _last_delta = 0;
  uint64_t _frame = 0;
  bool _in_physics = false;
  bool _quit = false;
  int _exit_code = 0;
  std::vector<Ref<SceneTreeTimer>> _timers;
  std::vector<std::shared_ptr<TreeProcessItem>> _items;
  std::vector<Deferred> _deferred;
  std::vector<Deferred> _deferred_running;
  std::vector<Weak<Node>> _frees;
  std::vector<Hook> _hooks;
  int _next_hook = 1;
  int _hook_depth = 0;
};

}  // namespace engine
