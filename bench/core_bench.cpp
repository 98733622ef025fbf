// Per-frame cost of the core: a big tree, signal emission and coroutine resumption.
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"

namespace engine {
namespace {

// Measures three engine costs: stepping a tree of nodes, emitting a signal to its connected
// lambdas, and waking a coroutine that waits on a signal.
class Counter : public Node {
 public:
  void _process(double) override { ++ticks; }
  long ticks = 0;
};

void BM_TreeFrame10k(benchmark::State& state) {
  SceneTree tree;
  // 100 branches of 100 leaves: a realistic mix of depth and breadth.
  for (int i = 0; i < 100; ++i) {
    Node* branch = tree.get_root()->add_new_child<Node>("b" + std::to_string(i));
    for (int j = 0; j < 99; ++j) branch->add_new_child<Counter>();
  }
  for (auto _ : state) tree.step(1.0 / 60);
  // 100 branches and 100 x 99 counters make 10,000 nodes below the root, so the rate reads as
  // nodes per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TreeFrame10k);

void BM_SignalEmit(benchmark::State& state) {
  Signal<int> s;
  long sum = 0;
  for (int i = 0; i < state.range(0); ++i) s.connect([&sum](int v) { sum += v; });
  for (auto _ : state) s.emit(1);
  benchmark::DoNotOptimize(sum);
  // Items are slot calls, not emissions: with 10 slots one emit counts as 10.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SignalEmit)->Arg(1)->Arg(10);

void BM_CoroutineResume(benchmark::State& state) {
  SceneTree tree;
  Signal<> tick;
  long resumed = 0;
  bool stop = false;
  auto loop = [&]() -> Task<> {
    while (!stop) {
      co_await tick;
      ++resumed;
    }
  };
  loop().detach();
  for (auto _ : state) tick.emit();
  // The loop tests this flag only after a wake-up, so one more tick lets it finish while the
  // locals it captured by reference still exist.
  stop = true;
  tick.emit();
  state.SetItemsProcessed(resumed);
}
BENCHMARK(BM_CoroutineResume);

}  // namespace
}  // namespace engine
