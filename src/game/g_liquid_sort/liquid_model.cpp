/*
 * Deals, pours and tests a board whose tubes are vectors with the top layer at the back. A deal
 * takes its tube count, layers per tube and shuffle attempts from one table row chosen by
 * difficulty. Pours go through pour_amount, which apply_pour calls before it touches a tube, and
 * is_won reads the same vectors both to reject a sorted deal and to spot a finished game.
 */
#include "game/g_liquid_sort/liquid_model.h"

#include <algorithm>

namespace app {

namespace {

struct Row {
  int tubes, capacity, attempts;
};

// Easy, moderate, hard.
constexpr Row kTable[] = {{6, 3, 12}, {10, 4, 28}, {15, 5, 60}};

const Row& row_of(const engine::Ref<Difficulty>& difficulty) {
  const int v = difficulty ? difficulty->value : 0;
  // Out-of-range values take the nearest row: 7 reads the hard row, -4 the easy one.
  return kTable[std::clamp(v, 0, 2)];
}

}  // namespace

int LiquidModel::table_tubes(const engine::Ref<Difficulty>& d) {
  return row_of(d).tubes;
}
int LiquidModel::table_capacity(const engine::Ref<Difficulty>& d) {
  return row_of(d).capacity;
}
int LiquidModel::table_attempts(const engine::Ref<Difficulty>& d) {
  return row_of(d).attempts;
}

// The capacity is looked up from the member, not from `d`, which may already be moved from. This
// relies on `difficulty` being declared before `capacity`.
LiquidModel::LiquidModel(engine::Ref<Difficulty> d)
    : difficulty(d ? std::move(d) : Difficulty::EASY), capacity(table_capacity(difficulty)) {}

LiquidModel LiquidModel::new_board(const engine::Ref<Difficulty>& difficulty,
                                   engine::Random& random) {
  LiquidModel model(difficulty);
  const int filled = model.tubes_count() - EMPTY_TUBES;
  const int attempts = table_attempts(model.difficulty);
  std::vector<int> all;
  all.reserve(size_t(filled * model.capacity));
  // Every attempt can come out sorted only with vanishing odds; the outer loop keeps the
  // promise anyway.
  while (true) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
      all.clear();
      for (int color = 0; color < filled; ++color)
        all.insert(all.end(), size_t(model.capacity), color);
      random.shuffle(all);
      model.tubes.assign(size_t(model.tubes_count()), {});
      // Consecutive slices fill the tubes. On easy, 4 filled tubes share 12 layers, and tube 1
      // takes entries 3 to 5.
      for (int t = 0; t < filled; ++t)
        model.tubes[size_t(t)].assign(all.begin() + t * model.capacity,
                                      all.begin() + (t + 1) * model.capacity);
      if (!model.is_won()) return model;
    }
  }
}

int LiquidModel::top_color(int i) const {
  const Tube& tube = tubes[size_t(i)];
  return tube.empty() ? EMPTY : tube.back();
}

int LiquidModel::run_length(const Tube& tube) {
  if (tube.empty()) return 0;
  int run = 0;
  for (auto it = tube.rbegin(); it != tube.rend() && *it == tube.back(); ++it) ++run;
  return run;
}

int LiquidModel::pour_amount(int s, int t) const {
  if (s == t || tubes[size_t(s)].empty() || free_slots(t) <= 0) return 0;
  // A run of 3 over 2 free slots moves 2 layers and leaves 1 behind.
  return std::min(top_run_length(s), free_slots(t));
}

int LiquidModel::apply_pour(int s, int t) {
  const int amount = pour_amount(s, t);
  if (amount == 0) return 0;
  Tube& from = tubes[size_t(s)];
  Tube& to = tubes[size_t(t)];
  const int color = from.back();
  for (int k = 0; k < amount; ++k) {
    from.pop_back();
    to.push_back(color);
  }
  return amount;
}

bool LiquidModel::is_won() const {
  for (const Tube& tube : tubes) {
    if (tube.empty()) continue;
    // A single-coloured tube that is not full still fails, so a colour split over two tubes is not
    // sorted.
    if (int(tube.size()) != capacity) return false;
    if (std::any_of(tube.begin(), tube.end(), [&](int c) { return c != tube.front(); }))
      return false;
  }
  return true;
}

LiquidModel LiquidModel::clone() const {
  LiquidModel copy(difficulty);
  copy.tubes = tubes;
  return copy;
}

}  // namespace app
