#pragma once
// The rules of Liquid Sort: tubes of equal capacity holding coloured layers (bottom first), the
// pour rule, the sorted test and the deal. A plain value: the board keeps copies of it as its
// undo history and in snapshots. Nothing here draws, animates or seeds a random source.
#include <vector>

#include "engine/core/object.h"
#include "engine/util/random.h"
#include "game/mode.h"

namespace app {

class LiquidModel {
 public:
  static constexpr int EMPTY = -1;
  static constexpr int EMPTY_TUBES = 2;
  // The most tubes and colours any difficulty deals (hard).
  static constexpr int MAX_TUBES = 15;
  static constexpr int MAX_COLORS = MAX_TUBES - EMPTY_TUBES;

  using Tube = std::vector<int>;

  // Per-difficulty tables; a null difficulty counts as easy.
  static int table_tubes(const engine::Ref<Difficulty>& difficulty);
  static int table_capacity(const engine::Ref<Difficulty>& difficulty);
  static int table_attempts(const engine::Ref<Difficulty>& difficulty);

  explicit LiquidModel(engine::Ref<Difficulty> difficulty = Difficulty::EASY);

  // A fresh deal that is not sorted: capacity layers of each colour shuffled over all tubes but
  // the last two, which stay empty.
  static LiquidModel new_board(const engine::Ref<Difficulty>& difficulty, engine::Random& random);

  // The table's tube count for the difficulty (not the length of `tubes`).
  int tubes_count() const { return table_tubes(difficulty); }
  int top_color(int i) const;
  int top_run_length(int i) const { return run_length(tubes[size_t(i)]); }
  // How many layers of the top colour lie together at the top of a tube; 0 when it is empty.
  static int run_length(const Tube& tube);
  int free_slots(int i) const { return capacity - int(tubes[size_t(i)].size()); }
  int pour_amount(int s, int t) const;
  // Moves the pour's layers and returns how many; 0 changes nothing.
  int apply_pour(int s, int t);
  bool is_won() const;
  // A copy with the difficulty's table capacity (whatever this one holds).
  LiquidModel clone() const;

  bool operator==(const LiquidModel& o) const {
    return difficulty == o.difficulty && capacity == o.capacity && tubes == o.tubes;
  }

  engine::Ref<Difficulty> difficulty;
  int capacity = 0;
  std::vector<Tube> tubes;
};

}  // namespace app
