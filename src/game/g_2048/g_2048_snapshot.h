#pragma once
// The value form of a 2048 position: the score and the 16 tile indices in cell order. Snapshots
// are never changed once made; the board makes a new one for each position, so the undo history
// and the start data can share them.
#include <cstdint>

#include "engine/core/object.h"
#include "game/g_2048/g_2048_rules.h"

namespace app {

class G2048Snapshot : public engine::RefCounted {
 public:
  G2048Snapshot() = default;
  G2048Snapshot(int64_t score, const G2048Rules::Indices& indices)
      : score(score), indices(indices) {}

  static engine::Ref<G2048Snapshot> make(int64_t score, const G2048Rules::Indices& indices) {
    return engine::make_ref<G2048Snapshot>(score, indices);
  }

  bool same_as(const G2048Snapshot& o) const { return score == o.score && indices == o.indices; }

  int64_t score = 0;
  G2048Rules::Indices indices{};
};

}  // namespace app
