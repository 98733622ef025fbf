// The Dots and Boxes bot's choice of a line at each difficulty on 3, 5 and 7 rows, with a
// quarter, a half and three quarters of the lines drawn at random: the choice runs in one go on
// the main loop between two pauses, one look at each free line and its two boxes.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/g_dots_and_boxes/dnb_bot.h"
#include "game/g_dots_and_boxes/dnb_rules.h"

namespace app {
namespace {

DnbRules drawn_position(int rows, int percent, uint64_t seed) {
  DnbRules rules(rows);
  engine::Random random(seed);
  std::vector<int> lines = rules.free_lines().to_vector();
  random.shuffle(lines);
  const size_t n = lines.size() * size_t(percent) / 100;
  for (size_t i = 0; i < n; ++i) rules.play(lines[i]);
  return rules;
}

void BM_DnbBotChoice(benchmark::State& state) {
  const int rows = int(state.range(0));
  const int percent = int(state.range(1));
  const engine::Ref<Difficulty> difficulty = Difficulty::from_value(state.range(2));
  std::vector<DnbRules> positions;
  for (uint64_t seed = 1; seed <= 4; ++seed)
    positions.push_back(drawn_position(rows, percent, seed));
  engine::Random random(3);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DnbBot::choose(positions[i], difficulty, random));
    if (++i == positions.size()) i = 0;
  }
  state.SetLabel(difficulty->name + " " + std::to_string(rows) + " rows " +
                 std::to_string(percent) + "% drawn");
}
BENCHMARK(BM_DnbBotChoice)
    ->ArgsProduct({{3, 5, 7}, {25, 50, 75}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
