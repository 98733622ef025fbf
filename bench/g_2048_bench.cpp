// The 2048 model: one move (slide, merge, spawn choice and the end-of-game test) on boards taken
// from real play, with no nodes and no drawing.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/g_2048/g_2048_rules.h"

namespace app {
namespace {

using engine::Direction;

// Positions reached by playing seeded games to their ends, so the mix of sparse early boards and
// crowded late ones is what a player meets.
std::vector<G2048Rules::Indices> played_positions() {
  std::vector<G2048Rules::Indices> out;
  G2048Rules::Random rng(11);
  for (int game = 0; game < 8; ++game) {
    G2048Rules::Indices b{};
    b[size_t(G2048Rules::choose_spawn_cell(b, rng))] = 1;
    while (G2048Rules::can_play(b, Direction::NONE)) {
      out.push_back(b);
      Direction d = engine::kDirections[int(rng.below(4))];
      if (!G2048Rules::can_play(b, d)) continue;
      b = G2048Rules::slide(b, d).after;
      b[size_t(G2048Rules::choose_spawn_cell(b, rng))] = 1;
    }
  }
  return out;
}

void BM_G2048BoardMove(benchmark::State& state) {
  const auto positions = played_positions();
  G2048Rules::Random rng(5);
  size_t i = 0;
  int d = 0;
  for (auto _ : state) {
    const auto& b = positions[i];
    const Direction dir = engine::kDirections[d];
    if (G2048Rules::can_play(b, dir)) {
      G2048Rules::Move m = G2048Rules::slide(b, dir);
      const int cell = G2048Rules::choose_spawn_cell(m.after, rng);
      if (cell >= 0) m.after[size_t(cell)] = 1;
      bool over = !G2048Rules::can_play(m.after, Direction::NONE);
      benchmark::DoNotOptimize(m);
      benchmark::DoNotOptimize(over);
    }
    if (++i == positions.size()) i = 0;
    d = (d + 1) & 3;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["positions"] = double(positions.size());
}
BENCHMARK(BM_G2048BoardMove);

void BM_G2048CanPlayAny(benchmark::State& state) {
  const auto positions = played_positions();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(G2048Rules::can_play(positions[i], Direction::NONE));
    if (++i == positions.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_G2048CanPlayAny);

}  // namespace
}  // namespace app
