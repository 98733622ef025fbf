#pragma once
// Particle bursts made once and reused: fire() puts one under a parent at a point with a tint
// and starts it; when it has finished it leaves the tree (after the frame whose step sent
// `finished`) and goes back to the pool. More bursts at once than kept are made on demand.
#include <cstddef>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/util/object_pool.h"

namespace app {

template <typename Burst>
class BurstPool {
 public:
  explicit BurstPool(size_t capacity) : _pool(capacity, [] { return std::make_unique<Burst>(); }) {
    _pool.prewarm(capacity);
  }

  // Bursts kept and ready.
  size_t available() const { return _pool.available(); }
  // Bursts made so far, up front and on demand.
  size_t created() const { return _pool.created(); }

  // `owner` bounds the recycling: a burst still running when it is freed goes with its parent.
  Burst* fire(engine::Node* owner, engine::Node* parent, engine::Vector2 position,
              engine::Color tint) {
    Burst* burst = parent->add_child(_pool.acquire());
    burst->set_modulate(tint);
    burst->set_position(position);
    burst->finished.connect(
        owner,
        [this, owner, burst] {
          engine::SceneTree* tree = owner->get_tree();
          if (!tree) return;
          tree->process_frame.connect(
              owner,
              [this, alive = engine::Weak<Burst>(burst)] {
                if (Burst* b = alive.get()) _recycle(b);
              },
              engine::kConnectOneShot);
        },
        engine::kConnectOneShot);
    burst->restart();
    return burst;
  }

 private:
  void _recycle(Burst* burst) {
    engine::Node* parent = burst->get_parent();
    if (!parent) return;
    parent->remove_child(burst).release();
    _pool.release(std::unique_ptr<Burst>(burst));
  }

  engine::ObjectPool<Burst> _pool;
};

}  // namespace app
