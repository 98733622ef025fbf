// Switch's counter: one switch-on's addition and its text, on counters of 1 to 10 000 groups
// (a group is three digits).
#include <benchmark/benchmark.h>

#include <string>

#include "game/g_switch/switch_counter.h"

namespace app {
namespace {

void BM_SwitchOnCounter(benchmark::State& state) {
  switch_toy::Counter counter(size_t(state.range(0)), 999);
  counter.back() = 1;
  for (auto _ : state) {
    switch_toy::add_one(counter);
    std::string shown = switch_toy::text(counter);
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SwitchOnCounter)->ArgName("groups")->Arg(1)->Arg(100)->Arg(10000);

}  // namespace
}  // namespace app
