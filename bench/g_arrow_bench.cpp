// The Arrow model on the main loop: generating a tiling (with its solvability check) for the
// game's three grid sizes and a larger one, and the worst solvability check, a 12 x 20 puzzle
// with a deadlocked pair that runs the search to its node bound. Generation reports its median
// and slowest run over many seeds, and the most attempts any seed took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/util/random.h"
#include "game/g_arrow/arrow_generator.h"
#include "game/g_arrow/arrow_solver.h"

namespace app {
namespace {

using Cell = ArrowPuzzle::Cell;

void BM_ArrowGenerate(benchmark::State& state) {
  const int columns = int(state.range(0));
  const int rows = int(state.range(1));
  engine::Random order(3);
  std::vector<double> ms;
  int most_attempts = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    ArrowGenerator::Stats stats;
    const auto t0 = std::chrono::steady_clock::now();
    ArrowPuzzle p = ArrowGenerator::generate(columns, rows, seed++, &order, &stats);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(p);
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    most_attempts = std::max(most_attempts, stats.attempts);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  state.counters["max_attempts"] = most_attempts;
}
BENCHMARK(BM_ArrowGenerate)
    ->Args({8, 14})
    ->Args({10, 17})
    ->Args({12, 20})
    ->Args({16, 20})
    ->Unit(benchmark::kMicrosecond);

// A generated 12 x 20 tiling whose two top-left cells become a pair facing each other: no order
// removes them, and the search tries orders of the rest until its bound.
ArrowPuzzle deadlocked_puzzle() {
  ArrowPuzzle base = ArrowGenerator::generate(12, 20, 5);
  std::vector<ArrowPuzzle::PiecePtr> pieces;
  auto in_pair = [](Cell c) { return c.y == 0 && c.x < 2; };
  for (const auto& p : base.pieces()) {
    if (std::none_of(p->path.begin(), p->path.end(), in_pair)) {
      pieces.push_back(p);
      continue;
    }
    for (Cell c : p->path)
      if (!in_pair(c))
        pieces.push_back(std::make_shared<ArrowPieceData>(std::vector{c}, Cell{0, -1}));
  }
  pieces.push_back(std::make_shared<ArrowPieceData>(std::vector{Cell{0, 0}}, Cell{1, 0}));
  pieces.push_back(std::make_shared<ArrowPieceData>(std::vector{Cell{1, 0}}, Cell{-1, 0}));
  return ArrowPuzzle(12, 20, std::move(pieces));
}

void BM_ArrowIsSolvableDeadlocked(benchmark::State& state) {
  const ArrowPuzzle puzzle = deadlocked_puzzle();
  int nodes = 0;
  for (auto _ : state) {
    const ArrowSolver::Result r = ArrowSolver::search(puzzle);
    benchmark::DoNotOptimize(r);
    nodes = r.nodes;
  }
  state.counters["nodes"] = nodes;
  state.counters["pieces"] = double(puzzle.pieces().size());
}
BENCHMARK(BM_ArrowIsSolvableDeadlocked)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
