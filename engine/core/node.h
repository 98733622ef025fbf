#pragma once
// Nodes: a tree of owned children with enter, ready and exit callbacks, per-frame and fixed-rate
// updates, process modes for pausing, groups and deferred freeing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

class SceneTree;
class Tween;
class InputEvent;

enum class ProcessMode {
  kInherit,
  kPausable,    // stops while the tree is paused
  kWhenPaused,  // runs only while the tree is paused
  kAlways,      // runs whether or not the tree is paused
  kDisabled,
};

class Node : public Object {
 public:
  Node();
  explicit Node(std::string name);
  ~Node() override;

  // --- identity and hierarchy -------------------------------------------------------------
  const std::string& get_name() const { return _name; }
  void set_name(std::string name) { _name = std::move(name); }
  Node* get_parent() const { return _parent; }
  int get_child_count() const { return int(_children.size()); }
  Node* get_child(int index) const;
  const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
  int get_index() const;

  // Takes ownership of `child` and returns it; enters the tree when this node is inside it.
  Node* add_child(std::unique_ptr<Node> child);
  template <typename T>
  T* add_child(std::unique_ptr<T> child) {
    T* raw = child.get();
    add_child(std::unique_ptr<Node>(std::move(child)));
    return raw;
  }
  template <typename T, typename... A>
  T* add_new_child(A&&... args) {
    return add_child(std::make_unique<T>(std::forward<A>(args)...));
  }
  // Exits the tree (when inside it) and hands ownership back.
  std::unique_ptr<Node> remove_child(Node* child);
  void move_child(Node* child, int to_index);

  // Path lookups: "a/b/c" below this node, ".." for the parent, "/root/..." from the root.
  Node* get_node_or_null(std::string_view path) const;
  template <typename T>
  T* get_node(std::string_view path) const {
    return dynamic_cast<T*>(get_node_or_null(path));
  }
  Node* find_child(std::string_view name, bool recursive = true) const;
  std::string get_path() const;
  bool is_ancestor_of(const Node* other) const;

  // --- tree membership ------------------------------------------------------------------------
  SceneTree* get_tree() const { return _tree; }
  bool is_inside_tree() const { return _tree != nullptr; }
  bool is_node_ready() const { return _ready_done; }
  // Frees the node at the end of the frame (after deferred calls).
  void queue_free();
  bool is_queued_for_deletion() const { return _queued_free; }

  // --- processing -----------------------------------------------------------------------------
  void set_process_mode(ProcessMode mode) { _process_mode = mode; }
  ProcessMode get_process_mode() const { return _process_mode; }
  // Whether the node gets updates and input now, given its mode and the tree's pause state.
  bool can_process() const;
  void set_process(bool on);
  bool is_processing() const { return _processing; }
  void set_physics_process(bool on);
  bool is_physics_processing() const { return _physics_processing; }
  void set_process_input(bool on) { _input_processing = on; }
  bool is_processing_input() const { return _input_processing; }

  // --- groups ---------------------------------------------------------------------------------
  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(std::string_view group) const;

  // Tween bound to this node (runs and pauses with it, dies with it).
  Ref<Tween> create_tween();

  Signal<> tree_entered;
  Signal<> ready;
  Signal<> tree_exiting;
  Signal<> tree_exited;
  Signal<Node*> child_entered_tree;
  Signal<Node*> child_exiting_tree;

  // --- overridable steps ------------------------------------------------------------------------
  virtual void _enter_tree() {}
  virtual void _ready() {}
  virtual void _exit_tree() {}
  // The base steps do nothing, and once run they take the node out of the tree's walk (its
  // children stay in), so idle frames visit only nodes with steps of their own. An override
  // need not call them.
  virtual void _process(double delta);
  virtual void _physics_process(double delta);
  virtual void _input(InputEvent& event) {}
  virtual void _unhandled_input(InputEvent& event) {}

 private:
  friend class SceneTree;
  void propagate_enter(SceneTree* tree);
  void propagate_ready();
  void propagate_exit();
  // Keeps _walk_count, the nodes of this subtree the tree's walk must reach, up to date.
  void _update_walk();
  void _add_walk(int delta);

  std::string _name;
  Node* _parent = nullptr;
  SceneTree* _tree = nullptr;
  std::vector<std::unique_ptr<Node>> _children;
  std::vector<std::string> _groups;
  ProcessMode _process_mode = ProcessMode::kInherit;
  bool _processing = true;
  bool _physics_processing = true;
  bool _process_is_base = false;  // the base _process ran: nothing to call
  bool _physics_is_base = false;
  bool _walked = true;  // counted in _walk_count
  int _walk_count = 1;
  bool _input_processing = true;
  bool _ready_done = false;
  bool _queued_free = false;
};

}  // namespace engine
