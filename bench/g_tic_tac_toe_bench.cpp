// The Tic-tac-toe hard bot's reply with one mark on the board: the largest full minimax it ever
// runs (eight free cells, 8! lines of play at the most), in one go on the main loop.
#include <benchmark/benchmark.h>

#include "game/g_tic_tac_toe/t3_rules.h"

namespace app {
namespace {

void BM_T3HardReplyToOneMark(benchmark::State& state) {
  const int first = int(state.range(0));
  T3Rules rules;
  rules.play(first);
  for (auto _ : state) benchmark::DoNotOptimize(rules.best_move(Player::P2));
  state.SetLabel(first == 4 ? "centre" : first == 0 ? "corner" : "edge");
}
BENCHMARK(BM_T3HardReplyToOneMark)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
