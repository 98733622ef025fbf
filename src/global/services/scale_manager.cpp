/*
 * Tree signals keep a table of receivers, while size and content scale signals only note the frame
 * in which they came. Delivery happens in _on_frame: once the frame counter has passed the noted
 * frame, it reads the scale once and hands it to the whole table after a resize, else to the
 * receivers that have newly become ready. Entering the tree makes the connections; leaving it
 * drops them along with the table, so the node can enter again from a clean state.
 */
#include "global/services/scale_manager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/os/os.h"
#include "engine/scene2d/viewport.h"
#include "global/services/scale_receiver.h"

namespace app {

ScaleManager::ScaleManager() : Node("ScaleManager") {}

ScaleManager::~ScaleManager() {
  // Does nothing more when _exit_tree has already run, since _disconnect clears each handle it has
  // used.
  _disconnect();
}

double ScaleManager::get_content_scale(const engine::SceneTree* tree) {
  // The viewport keeps a float: rounded back, 1.2 reads as 1.2 again.
  if (engine::Viewport* vp = engine::Viewport::of(tree))
    return std::round(double(vp->get_content_scale()) * 1e6) / 1e6;
  return engine::os().get_content_scale();
}

void ScaleManager::set_content_scale(engine::SceneTree* tree, double scale) {
  // Written as a negation so that NaN is refused too: every comparison with NaN is false.
  if (!(scale > 0)) {
    engine::log_error("Invalid content scale %f", scale);
    return;
  }
  engine::os().set_content_scale(scale);
  // get_content_scale asks the viewport first, so without this step it would go on reporting the
  // old scale.
  if (engine::Viewport* vp = engine::Viewport::of(tree)) vp->set_content_scale(float(scale));
}

void ScaleManager::_enter_tree() {
  _watched = get_tree();
  _watched->node_added.connect(this, &ScaleManager::_on_node_added);
  _watched->node_removed.connect(this, &ScaleManager::_on_node_removed);
  _watched->process_frame.connect(this, &ScaleManager::_on_frame);
  if (engine::Viewport* vp = engine::Viewport::of(_watched)) {
    _viewport = vp;
    _viewport_connection = vp->size_changed.connect(this, [this] { _on_resized(); });
  }
  _os_connection =
      engine::os().content_scale_changed.connect(this, [this](double) { _on_resized(); });
  // Receivers that joined before the service.
  _watched->for_each_node([this](engine::Node* n) {
    // A node met both here and through node_added still gets one entry, because _add skips nodes
    // already in _index.
    if (auto* r = dynamic_cast<ScaleReceiver*>(n)) _add(n, r);
  });
}

void ScaleManager::_exit_tree() {
  _disconnect();
  _receivers.clear();
  _index.clear();
  _pending.clear();
  _resize_pending = false;
}

void ScaleManager::_disconnect() {
  if (_watched) {
    _watched->node_added.disconnect(this, &ScaleManager::_on_node_added);
    _watched->node_removed.disconnect(this, &ScaleManager::_on_node_removed);
    _watched->process_frame.disconnect(this, &ScaleManager::_on_frame);
    _watched = nullptr;
  }
  // The viewport is held weakly and may be gone by now; then there is nothing left to disconnect
  // from.
  if (engine::Object* o = _viewport.get())
    static_cast<engine::Viewport*>(o)->size_changed.disconnect(_viewport_connection);
  _viewport.reset();
  _viewport_connection = 0;
  if (_os_connection) engine::os().content_scale_changed.disconnect(_os_connection);
  _os_connection = 0;
}

void ScaleManager::_on_node_added(engine::Node* node) {
  if (auto* r = dynamic_cast<ScaleReceiver*>(node)) _add(node, r);
}

void ScaleManager::_add(engine::Node* node, ScaleReceiver* receiver) {
  if (_index.count(node)) return;
  // The index is taken before the push, so it is the place the entry is about to get: the third
  // receiver is stored under 2.
  _index.emplace(node, _receivers.size());
  _receivers.push_back({node, receiver});
  const bool ready = node->is_node_ready();
  // A node that is already ready counts from the current frame; for the others the frame stays 0
  // until _on_ready fills it in.
  _pending.push_back({node, receiver, ready, ready ? _watched->get_frame() : 0});
  if (!ready) {
    engine::Weak<engine::Node> weak(node);
    node->ready.connect(
        this,
        [this, weak] {
          if (engine::Node* n = weak.get()) _on_ready(n);
        },
        engine::kConnectOneShot);
  }
}

void ScaleManager::_on_ready(engine::Node* node) {
  if (!_watched) return;
  // A node that left the tree before it was ready has no entry here any more, so nothing matches
  // and nothing happens.
  for (Pending& p : _pending)
    if (p.node.get() == node && !p.ready) {
      p.ready = true;
      p.ready_frame = _watched->get_frame();
    }
}

void ScaleManager::_on_node_removed(engine::Node* node) {
  auto it = _index.find(node);
  if (it == _index.end()) return;
  const size_t i = it->second;
  _index.erase(it);
  // The last entry fills the gap, so removal shifts nothing but does not keep the order. With four
  // entries, removing place 1 moves the entry at 3 there and sets its index to 1.
  if (i + 1 != _receivers.size()) {
    _receivers[i] = _receivers.back();
    if (engine::Node* moved = _receivers[i].node.get()) _index[moved] = i;
  }
  _receivers.pop_back();
  // Without this, a node that is out of the tree but still alive would get its first-frame call.
  std::erase_if(_pending, [node](const Pending& p) { return p.node.get() == node; });
}

void ScaleManager::_on_resized() {
  if (!_watched) return;
  _resize_pending = true;
  // Several resizes in one frame lead to one delivery, as each only overwrites the noted frame.
  _resize_frame = _watched->get_frame();
}

void ScaleManager::_on_frame() {
  if (_pending.empty() && !_resize_pending) return;
  const uint64_t frame = _watched->get_frame();
  const double scale = get_content_scale(_watched);
  if (_resize_pending && frame > _resize_frame) {
    // Cleared before the calls below, so that a resize caused by a receiver while it adapts stays
    // noted for a later frame.
    _resize_pending = false;
    // Everyone hears of it now, so their first-frame calls would only repeat it.
    _pending.erase(
        std::remove_if(_pending.begin(), _pending.end(), [](const Pending& p) { return p.ready; }),
        _pending.end());
    // A copy: a receiver may add or free nodes while it adapts.
    std::vector<Entry> all = _receivers;
    // Receivers that are not ready yet are called here as well, and they stay in _pending for
    // their own call later. The weak reference is asked each time because an earlier receiver may
    // have freed this one.
    for (const Entry& e : all)
      if (e.node.get()) e.receiver->apply_scale(scale);
    return;
  }
  if (_pending.empty()) return;
  std::vector<Pending> due;
  for (size_t i = 0; i < _pending.size();) {
    // Strictly later: a node ready in frame 7 is due from frame 8 on.
    if (_pending[i].ready && frame > _pending[i].ready_frame) {
      due.push_back(_pending[i]);
      _pending.erase(_pending.begin() + long(i));
    } else {
      ++i;
    }
  }
  // The due entries were moved out of _pending first, because apply_scale may add or remove nodes
  // and so change that list during the loop.
  for (const Pending& p : due)
    if (p.node.get()) p.receiver->apply_scale(scale);
}

}  // namespace app
