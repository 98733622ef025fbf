#pragma once
// The value form of a Liquid Sort game: difficulty, moves, the current model and the undo
// history (oldest first). What the saved game stores.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "game/g_liquid_sort/liquid_model.h"
#include "game/mode.h"

namespace app {

class LiquidSnapshot : public engine::RefCounted {
 public:
  LiquidSnapshot() = default;
  LiquidSnapshot(engine::Ref<Difficulty> difficulty, int moves, std::optional<LiquidModel> model)
      : difficulty(std::move(difficulty)), moves(moves), model(std::move(model)) {}

  bool same_as(const LiquidSnapshot& o) const {
    return difficulty == o.difficulty && moves == o.moves && model == o.model &&
           previous_states == o.previous_states;
  }

  engine::Ref<Difficulty> difficulty = Difficulty::EASY;
  int moves = 0;
  std::optional<LiquidModel> model;
  std::vector<LiquidModel> previous_states;
};

}  // namespace app
