/*
 * Keeps a hierarchy in which parents own children through unique_ptr and children point back with
 * a raw _parent. add_child links first, then runs enter from the top down and ready from the
 * bottom up; remove_child runs exit from the bottom up, then unlinks and returns ownership. Adding
 * and removing also carry _walk_count up the parent chain, and the tree's frame walk reads it to
 * skip idle subtrees. queue_free only marks and queues the node; the tree releases it later.
 */
#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

Node::Node() = default;
Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
  // Children go first, deepest first, as their parent still exists while they are destroyed.
  while (!_children.empty()) _children.pop_back();
}

void Node::set_process(bool on) {
  _processing = on;
  _update_walk();
}

void Node::set_physics_process(bool on) {
  _physics_processing = on;
  _update_walk();
}

// Landing here marks the step as empty, so the tree stops calling it. The node leaves the walk
// only once its physics step is empty or switched off too.
void Node::_process(double) {
  _process_is_base = true;
  _update_walk();
}

void Node::_physics_process(double) {
  _physics_is_base = true;
  _update_walk();
}

void Node::_update_walk() {
  bool walked = (_processing && !_process_is_base) || (_physics_processing && !_physics_is_base);
  // Only a change is passed on, so a node adds either 0 or 1 to the counts above it. A parent with
  // two children starts at 3; when one child goes idle, that child's count drops to 0 and the
  // parent's to 2.
  if (walked != _walked) {
    _walked = walked;
    _add_walk(walked ? 1 : -1);
  }
}

void Node::_add_walk(int delta) {
  for (Node* n = this; n; n = n->_parent) n->_walk_count += delta;
}

Node* Node::get_child(int index) const {
  // Negative indexes count from the end: with three children -1 becomes 2, while -4 becomes -1 and
  // gives null.
  if (index < 0) index += int(_children.size());
  if (index < 0 || index >= int(_children.size())) return nullptr;
  return _children[size_t(index)].get();
}

int Node::get_index() const {
  if (!_parent) return -1;
  auto& c = _parent->_children;
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].get() == this) return int(i);
  return -1;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  if (child->_parent) {
    log_error("Can't add child '%s': it already has a parent.", child->_name);
    return nullptr;
  }
  Node* raw = child.get();
  // The number is the child count before insertion, so an unnamed first child becomes Node0.
  if (raw->_name.empty()) raw->_name = "Node" + std::to_string(_children.size());
  raw->_parent = this;
  _children.push_back(std::move(child));
  // Must come before the enter callbacks: later changes inside the child travel up through _parent
  // as deltas on top of this amount.
  _add_walk(raw->_walk_count);
  if (_tree) {
    raw->propagate_enter(_tree);
    child_entered_tree.emit(raw);
    if (raw->_parent == this) raw->propagate_ready();
  }
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  if (!child || child->_parent != this) {
    log_error("Can't remove a node that is not a child of '%s'.", _name);
    return nullptr;
  }
  if (child->_tree) {
    child_exiting_tree.emit(child);
    child->propagate_exit();
  }
  // Searched only now, because exit callbacks may have reordered or shrunk the list.
  auto it = std::find_if(_children.begin(), _children.end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == _children.end()) return nullptr;  // removed while exiting
  std::unique_ptr<Node> out = std::move(*it);
  _children.erase(it);
  // Starts at this node, not the child, so the detached subtree keeps its own count for a later
  // add_child.
  _add_walk(-out->_walk_count);
  out->_parent = nullptr;
  return out;
}

void Node::move_child(Node* child, int to_index) {
  int from = child ? child->get_index() : -1;
  if (from < 0 || child->_parent != this) return;
  int n = int(_children.size());
  if (to_index < 0) to_index += n;
  to_index = std::clamp(to_index, 0, n - 1);
  auto owned = std::move(_children[size_t(from)]);
  _children.erase(_children.begin() + from);
  // to_index is the final position, counted after the removal: moving a to 2 in [a, b, c, d] gives
  // [b, c, a, d].
  _children.insert(_children.begin() + to_index, std::move(owned));
  if (_tree && from != to_index) _tree->child_order_changed.emit(child);
}

Node* Node::get_node_or_null(std::string_view path) const {
  const Node* n = this;
  if (!path.empty() && path[0] == '/') {
    if (!_tree) return nullptr;
    n = nullptr;
    path.remove_prefix(1);
    // "/root/..." names the root itself first.
    auto slash = path.find('/');
    // For "/root/ui/hp" this is "root", and "ui/hp" is left for the loop below.
    std::string_view first = path.substr(0, slash);
    Node* root = _tree->get_root();
    if (first != root->get_name()) return nullptr;
    n = root;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  while (n && !path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Doubled and trailing slashes give empty parts, so "a//b/" finds the same node as "a/b".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Going above the topmost node gives null, which ends the loop and becomes the result.
      n = n->_parent;
      continue;
    }
    const Node* next = nullptr;
    for (auto& c : n->_children)
      if (c->_name == part) {
        next = c.get();
        break;
      }
    n = next;
  }
  return const_cast<Node*>(n);
}

Node* Node::find_child(std::string_view name, bool recursive) const {
  // Direct children are checked before any subtree, so a direct match wins over a deeper one under
  // an earlier sibling.
  for (auto& c : _children)
    if (c->_name == name) return c.get();
  if (recursive)
    for (auto& c : _children)
      if (Node* f = c->find_child(name, true)) return f;
  return nullptr;
}

std::string Node::get_path() const {
  // The topmost ancestor starts the path, so a detached branch gives a path that begins with its
  // own top node, not the tree's root.
  if (!_parent) return "/" + _name;
  return _parent->get_path() + "/" + _name;
}

bool Node::is_ancestor_of(const Node* other) const {
  for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
    if (p == this) return true;
  return false;
}

void Node::queue_free() {
  if (_queued_free) return;
  SceneTree* tree = _tree ? _tree : SceneTree::current();
  if (!tree) {
    log_error("queue_free on '%s' without a scene tree.", _name);
    return;
  }
  if (!_parent) {
    log_error("queue_free on '%s', which has no parent to release it.", _name);
    return;
  }
  // Set only after both checks pass, so a failed call can be repeated later. From here on the tree
  // also skips this node's own update steps.
  _queued_free = true;
  tree->queue_delete(this);
}

bool Node::can_process() const {
  if (!_tree) return false;
  // The nearest mode that isn't kInherit decides, so a kAlways node still runs below a kDisabled
  // parent. This must agree with the switch in SceneTree::process_node.
  const Node* n = this;
  while (n && n->_process_mode == ProcessMode::kInherit) n = n->_parent;
  ProcessMode mode = n ? n->_process_mode : ProcessMode::kPausable;
  switch (mode) {
    case ProcessMode::kAlways:
      return true;
    case ProcessMode::kWhenPaused:
      return _tree->is_paused();
    case ProcessMode::kDisabled:
      return false;
    default:
      return !_tree->is_paused();
  }
}

void Node::add_to_group(const std::string& group) {
  if (!is_in_group(group)) _groups.push_back(group);
}

void Node::remove_from_group(const std::string& group) {
  std::erase(_groups, group);
}

bool Node::is_in_group(std::string_view group) const {
  return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::propagate_enter(SceneTree* tree) {
  // Set before the callbacks so that they can already use get_tree().
  _tree = tree;
  _enter_tree();
  tree_entered.emit();
  tree->node_added.emit(this);
  // Index loop: a child's enter step may add siblings after it.
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
  for (size_t i = 0; i < _children.size(); ++i) _children[i]->propagate_ready();
  if (_ready_done || !_tree) return;
  // Set before _ready so that a nested pass can't run it twice. Exit doesn't clear it, so a node
  // that is removed and added again doesn't get _ready a second time.
  _ready_done = true;
  _ready();
  ready.emit();
}

void Node::propagate_exit() {
  // Last child first; the check inside the loop covers callbacks that shrink the list.
  for (size_t i = _children.size(); i-- > 0;) {
    if (i < _children.size()) _children[i]->propagate_exit();
  }
  tree_exiting.emit();
  _exit_tree();
  // The exit steps above still see the tree; node_removed and tree_exited handlers find the node
  // already outside it.
  SceneTree* tree = _tree;
  _tree = nullptr;
  if (tree) {
    tree->node_removed.emit(this);
    if (tree->_current_scene == this) tree->_current_scene = nullptr;
  }
  tree_exited.emit();
}

}  // namespace engine
