// The Gomoku bot's move at each difficulty on positions of 10, 20 and 40 stones reached by two
// bots playing each other, with no nodes and no drawing: the search runs in one go on the main
// loop, so a move must fit well inside a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/g_gomoku/gomoku_bot.h"
#include "game/g_gomoku/gomoku_rules.h"
#include "game/player_utils.h"

namespace app {
namespace {

// Whether `seat` could make five with one more stone.
bool threatens(GomokuRules& rules, int seat) {
  for (int cell : rules.free_cells().to_vector()) {
    rules.set_player(cell, seat);
    const auto outcome = rules.outcome_for(cell);
    rules.set_player(cell, Player::NONE);
    if (outcome && outcome->winner == seat) return true;
  }
  return false;
}

// A seeded game up to `stones` stones: each seat in turn takes the move of a bot looking one
// move ahead, or one in three times a random cell near the stones, never one after which either
// seat could make five with its next stone, so the bot meets positions where it must search
// (a winning candidate would end its search at once).
GomokuRules played_position(int stones, uint64_t seed) {
  GomokuRules rules;
  engine::Random random(seed);
  rules.place(GomokuRules::index(6, 6));
  while (rules.stone_count() < stones) {
    std::vector<int> moves = GomokuBot::candidates(rules);
    random.shuffle(moves);
    if (!random.chance(1.0 / 3))
      moves.insert(moves.begin(), GomokuBot::choose(rules, rules.current_player, 1, random));
    bool placed = false;
    for (int cell : moves) {
      const int seat = rules.current_player;
      rules.play(cell);
      const bool calm = !threatens(rules, seat) && !threatens(rules, PlayerUtils::swap(seat));
      rules.revert(cell);
      if (!calm) continue;
      rules.place(cell);
      placed = true;
      break;
    }
    if (!placed) return played_position(stones, seed + 1000);
  }
  return rules;
}

void BM_GomokuBotMove(benchmark::State& state) {
  const int stones = int(state.range(0));
  const engine::Ref<Difficulty> difficulty = Difficulty::from_value(state.range(1));
  std::vector<GomokuRules> positions;
  for (uint64_t seed = 1; seed <= 4; ++seed) positions.push_back(played_position(stones, seed));
  engine::Random random(3);
  GomokuBot bot(nullptr, Player::P1, difficulty, &random);
  size_t i = 0;
  for (auto _ : state) {
    GomokuRules& rules = positions[i];
    bot.player = rules.current_player;
    const int cell = GomokuBot::choose(rules, bot.player, bot.draw_depth(), random);
    benchmark::DoNotOptimize(cell);
    if (++i == positions.size()) i = 0;
  }
  state.SetLabel(difficulty->name + " " + std::to_string(stones) + " stones");
}
BENCHMARK(BM_GomokuBotMove)->ArgsProduct({{10, 20, 40}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// The evaluation kept line by line against the full sum it stands for.
void BM_GomokuPlayAndRevert(benchmark::State& state) {
  GomokuRules rules = played_position(20, 11);
  const std::vector<int> free = rules.free_cells().to_vector();
  size_t i = 0;
  for (auto _ : state) {
    rules.play(free[i]);
    benchmark::DoNotOptimize(rules.evaluate(Player::P1));
    rules.revert(free[i]);
    if (++i == free.size()) i = 0;
  }
}
BENCHMARK(BM_GomokuPlayAndRevert);

void BM_GomokuEvaluateFull(benchmark::State& state) {
  const GomokuRules rules = played_position(20, 11);
  for (auto _ : state) benchmark::DoNotOptimize(rules.evaluate_full(Player::P1));
}
BENCHMARK(BM_GomokuEvaluateFull);

}  // namespace
}  // namespace app
