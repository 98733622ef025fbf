#pragma once
// The value form of a Zuziver Erarev board: the score, the difficulty and the kind of every
// front and back place (EMPTY for none), shelf i's slot j at index i * 3 + j.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "game/mode.h"

namespace app {

class SfSnapshot : public engine::RefCounted {
 public:
  int64_t score = 0;
  engine::Ref<Difficulty> difficulty = Difficulty::MODERATE;
  std::vector<int> front_item_kinds;
  std::vector<int> back_item_kinds;

  bool same_as(const SfSnapshot& o) const {
    return score == o.score && difficulty == o.difficulty &&
           front_item_kinds == o.front_item_kinds && back_item_kinds == o.back_item_kinds;
  }
};

}  // namespace app
