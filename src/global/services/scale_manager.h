#pragma once
// Tells every node that implements ScaleReceiver the window's content scale: one frame after the
// node is ready, and one frame after each change of the window's size or content scale. It acts
// on its own; nothing calls it by name.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/object.h"
#include "global/autoload.h"

namespace app {

class ScaleReceiver;

class ScaleManager : public engine::Node, public Autoload<ScaleManager> {
 public:
  ScaleManager();
  ~ScaleManager() override;

  // The window's content scale: the tree's viewport's when it has one, else the platform's.
  static double get_content_scale(const engine::SceneTree* tree);
  // Sets the content scale of the platform and of the tree's viewport (scales of 0 or less are
  // refused, logged). The receivers hear of it one frame later, as after a resize.
  static void set_content_scale(engine::SceneTree* tree, double scale);

  // Receivers now in the table.
  int get_receiver_count() const { return int(_receivers.size()); }

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  struct Entry {
    engine::Weak<engine::Node> node;
    ScaleReceiver* receiver;
  };
  struct Pending {
    engine::Weak<engine::Node> node;
    ScaleReceiver* receiver;
    bool ready;
    uint64_t ready_frame;
  };
  void _on_node_added(engine::Node* node);
  void _on_node_removed(engine::Node* node);
  void _on_resized();
  void _on_frame();
  void _add(engine::Node* node, ScaleReceiver* receiver);
  void _on_ready(engine::Node* node);
  void _disconnect();

  std::vector<Entry> _receivers;
  std::unordered_map<const engine::Node*, size_t> _index;
  std::vector<Pending> _pending;
  uint64_t _resize_frame = 0;
  bool _resize_pending = false;
  engine::SceneTree* _watched = nullptr;
  engine::Weak<engine::Object> _viewport;
  uint64_t _viewport_connection = 0;
  uint64_t _os_connection = 0;
};

}  // namespace app
