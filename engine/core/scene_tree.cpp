/*
 * Drives a node tree one frame at a time: step runs the hooks, fixed ticks, updates, timers and
 * process items, then the deferred calls and frees. Callbacks may change the lists being walked,
 * so the loops use indexes, copies or swapped-out batches instead of iterators. Node removal
 * through queue_delete waits for flush_frees near the end of the frame. Creating a tree makes it
 * the thread's current one, and destroying it brings back the one before.
 */
#include "engine/core/scene_tree.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"

namespace engine {
namespace {
thread_local SceneTree* g_current_tree = nullptr;
// Timers fire when what is left is below this, so 30 frames of 1/60 s make 0.5 s exactly.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

SceneTree::SceneTree() {
  _previous = g_current_tree;
  g_current_tree = this;
  detail::set_default_scope(&_scope);
  _root = std::make_unique<Node>("root");
  // The root has no parent to inherit from, so its mode is set outright; nodes that inherit all
  // the way up then stop on pause.
  _root->set_process_mode(ProcessMode::kPausable);
  _root->propagate_enter(this);
  _root->propagate_ready();
}

SceneTree::~SceneTree() {
  // Coroutines first: nothing may resume into the nodes being torn down.
  _scope.cancel();
  if (_root) {
    _root->propagate_exit();
    _root.reset();
  }
  // Exit callbacks and destructors above may have started coroutines in this scope again.
  _scope.cancel();
  detail::reap_cancelled();
  _timers.clear();
  _items.clear();
  if (g_current_tree == this) g_current_tree = _previous;
  detail::set_default_scope(g_current_tree ? &g_current_tree->_scope : nullptr);
}

SceneTree* SceneTree::current() {
  return g_current_tree;
}

Node* SceneTree::add_scene(std::unique_ptr<Node> scene, bool make_current) {
  Node* raw = _root->add_child(std::move(scene));
  // Set after add_child returns, so the scene's own _enter_tree and _ready still see the previous
  // current scene. A null scene leaves it unchanged.
  if (raw && make_current) _current_scene = raw;
  return raw;
}

void SceneTree::set_paused(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  pause_changed.emit(paused);
}

Ref<SceneTreeTimer> SceneTree::create_timer(double seconds, bool process_always,
                                            bool process_in_physics, bool ignore_time_scale) {
  auto t = make_ref<SceneTreeTimer>();
  t->_time_left = seconds;
  t->_process_always = process_always;
  t->_physics = process_in_physics;
  t->_ignore_time_scale = ignore_time_scale;
  _timers.push_back(t);
  return t;
}

void SceneTree::add_process_item(std::shared_ptr<TreeProcessItem> item) {
  if (item) _items.push_back(std::move(item));
}

void SceneTree::call_deferred(std::function<void()> fn, const Object* owner) {
  Deferred d;
  d.fn = std::move(fn);
  if (owner) {
    d.owner = owner->life_token();
    // An expired owner and no owner look the same in a weak_ptr; the flag tells a call to skip
    // from one that must run.
    d.has_owner = true;
  }
  _deferred.push_back(std::move(d));
}

void SceneTree::queue_delete(Node* node) {
  _frees.emplace_back(node);
}

int SceneTree::add_phase_hook(TreePhase phase, std::function<void(double)> fn) {
  int id = _next_hook++;
  _hooks.push_back({id, phase, std::move(fn)});
  return id;
}

void SceneTree::remove_phase_hook(int id) {
  for (auto& h : _hooks)
    if (h.id == id) h.id = 0;  // dropped after the running hooks are done
  // Erasing during a run would shift entries under the index in run_hooks, so the removed hook
  // only gets id 0, which real ids never use as they start at 1. The outermost run erases it when
  // it ends.
  if (_hook_depth == 0) std::erase_if(_hooks, [](const Hook& h) { return h.id == 0; });
}

void SceneTree::run_hooks(TreePhase phase, double delta) {
  ++_hook_depth;
  // Index loop over a list that a hook may extend; a hook's callable is copied so removing it
  // while it runs is safe.
  for (size_t i = 0; i < _hooks.size(); ++i) {
    if (_hooks[i].phase != phase || _hooks[i].id == 0) continue;
    auto fn = _hooks[i].fn;
    fn(delta);
  }
  if (--_hook_depth == 0) std::erase_if(_hooks, [](const Hook& h) { return h.id == 0; });
}

void SceneTree::process_node(Node* node, double delta, bool parent_can, bool physics) {
  // One test skips a whole idle subtree, since the count covers this node and everything below it.
  if (node->_walk_count == 0) return;  // nothing below has a step of its own
  bool can;
  switch (node->_process_mode) {
    case ProcessMode::kInherit:
      can = parent_can;
      break;
    case ProcessMode::kAlways:
      can = true;
      break;
    case ProcessMode::kWhenPaused:
      can = _paused;
      break;
    case ProcessMode::kDisabled:
      can = false;
      break;
    default:
      can = !_paused;
      break;
  }
  // A node queued for deletion loses its own step, but its children are still visited below.
  if (can && !node->_queued_free) {
    if (physics) {
      if (node->_physics_processing && !node->_physics_is_base) node->_physics_process(delta);
    } else if (node->_processing && !node->_process_is_base) {
      node->_process(delta);
    }
  }
  // A step may add or remove children: index loop, re-checked each turn.
  auto& ch = node->_children;
  for (size_t i = 0; i < ch.size(); ++i) {
    Node* c = ch[i].get();
    process_node(c, delta, can, physics);
    if (i < ch.size() && ch[i].get() != c) {
      // The list changed under us; find where we are again.
      size_t j = 0;
      while (j < ch.size() && ch[j].get() != c) ++j;
      // If b in [a, b, c] removes a during its step, i goes from 1 back to 0, so the next turn
      // reaches c instead of passing it.
      i = j < ch.size() ? j : i;
    }
  }
}

void SceneTree::process_timers(double delta, double unscaled, bool physics) {
  // Counting down is a separate pass without callbacks, so a timer created by a timeout loses no
  // time in this call.
  for (size_t i = 0; i < _timers.size(); ++i) {
    SceneTreeTimer* t = _timers[i].get();
    if (t->_physics != physics) continue;
    if (_paused && !t->_process_always) continue;
    t->_time_left -= t->_ignore_time_scale ? unscaled : delta;
  }
  // Fire in creation order; a timeout may create timers (they wait for the next frame).
  for (size_t i = 0; i < _timers.size();) {
    if (_timers[i]->_physics == physics && _timers[i]->_time_left <= kTimeEpsilon &&
        !(_paused && !_timers[i]->_process_always)) {
      // Taken off the list before emitting, so handlers may add timers freely, and t keeps this
      // one alive meanwhile. i stays put because the next timer slides into its slot.
      Ref<SceneTreeTimer> t = std::move(_timers[i]);
      _timers.erase(_timers.begin() + long(i));
      t->_time_left = 0;
      t->timeout.emit();
    } else {
      ++i;
    }
  }
}

void SceneTree::flush_deferred() {
  // Calls deferred by deferred calls run in the same flush.
  while (!_deferred.empty()) {
    _deferred_running.clear();
    // Swapping leaves _deferred free to grow while the batch runs; new calls form the next batch
    // of the outer loop.
    _deferred_running.swap(_deferred);
    for (auto& d : _deferred_running) {
      if (d.has_owner) {
        auto t = d.owner.lock();
        // The token can outlive its object when something else holds it, so the pointer inside is
        // checked as well.
        if (!t || !t->object) continue;
      }
      d.fn();
    }
  }
  _deferred_running.clear();
}

void SceneTree::flush_frees() {
  while (!_frees.empty()) {
    std::vector<Weak<Node>> batch;
    batch.swap(_frees);
    for (auto& w : batch) {
      Node* n = w.get();
      // Freeing an earlier entry may have destroyed this one as its descendant; the weak handle
      // then gives null.
      if (!n) continue;
      Node* parent = n->get_parent();
      if (!parent) continue;
      if (n == _current_scene) _current_scene = nullptr;
      std::unique_ptr<Node> owned = parent->remove_child(n);
      if (owned) {
        // End its coroutines before its members go away.
        std::vector<Node*> stack{owned.get()};
        // Covers the whole detached subtree, as each node has a task scope of its own.
        while (!stack.empty()) {
          Node* x = stack.back();
          stack.pop_back();
          x->cancel_tasks();
          for (auto& c : x->_children) stack.push_back(c.get());
        }
      }
      owned.reset();
    }
  }
}

void SceneTree::step(double delta) {
  if (delta < 0) delta = 0;
  const double scaled = delta * _time_scale;
  _last_delta = scaled;
  ++_frame;

  drain_main_queue();
  run_hooks(TreePhase::kInput, scaled);
  detail::reap_cancelled();

  // Fixed-rate steps.
  const double fixed = 1.0 / physics_ticks_per_second;
  // Leftover time carries over between frames. At time scale 0.5, a delta of 0.05 adds 0.025: one
  // tick of 1/60 runs and about 0.0083 stays.
  _physics_accumulator += scaled;
  int steps = 0;
  while (_physics_accumulator + kTimeEpsilon >= fixed && steps < max_physics_steps_per_frame) {
    _physics_accumulator -= fixed;
    ++steps;
    _in_physics = true;
    run_hooks(TreePhase::kPhysicsStep, fixed);
    process_node(_root.get(), fixed, !_paused, true);
    // Timers that ignore the time scale need real time: at scale 0.5 a tick of 1/60 scaled seconds
    // stands for 1/30 real seconds.
    process_timers(fixed, fixed / (_time_scale > 0 ? _time_scale : 1), true);
    _in_physics = false;
    physics_frame.emit();
    detail::reap_cancelled();
  }
  // With the defaults, a 0.5 s frame owes 30 ticks; 8 run and the other 22 are dropped.
  if (steps == max_physics_steps_per_frame && _physics_accumulator > fixed)
    _physics_accumulator = 0;  // too far behind: drop time rather than spiral
  // The epsilon lets a tick run slightly early, which can leave a tiny negative remainder.
  if (_physics_accumulator < 0) _physics_accumulator = 0;

  process_node(_root.get(), scaled, !_paused, false);
  detail::reap_cancelled();

  process_timers(scaled, delta, false);
  for (size_t i = 0; i < _items.size();) {
    auto item = _items[i];  // keeps it alive while it runs
    if (!item->tree_process(scaled, _paused)) {
      // Looked up again because tree_process may have changed the list. After the erase, i points
      // at the item that followed.
      auto it = std::find(_items.begin(), _items.end(), item);
      i = size_t(it - _items.begin());
      if (it != _items.end()) _items.erase(it);
    } else {
      ++i;
    }
  }
  // Advanced before process_frame, so code resumed by that signal reads the new time.
  _time += scaled;
  process_frame.emit();
  detail::reap_cancelled();

  run_hooks(TreePhase::kLayout, scaled);
  // Deferred calls come before frees, so they can still reach nodes queued this frame, and a
  // queue_free made inside one takes effect in the same frame.
  flush_deferred();
  flush_frees();
  detail::reap_cancelled();
  run_hooks(TreePhase::kPostFrame, scaled);
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
  std::vector<Node*> out;
  for_each_node([&](Node* n) {
    if (n->is_in_group(group)) out.push_back(n);
  });
  return out;
}

void SceneTree::for_each_node(const std::function<void(Node*)>& fn) const {
  std::vector<Node*> stack{_root.get()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    fn(n);
    auto& ch = n->_children;
    // Pushed last to first so that the first child is popped next, which gives tree order starting
    // with the root itself. Waiting nodes are raw pointers, so fn must not free nodes during the
    // walk.
    for (size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i].get());
  }
}

void SceneTree::quit(int exit_code) {
  // Only records the request; a frame in progress still runs to its end.
  _quit = true;
  _exit_code = exit_code;
}

}  // namespace engine
