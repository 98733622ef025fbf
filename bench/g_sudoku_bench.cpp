// The Sudoku generator: a full solution and a puzzle of 36, 46 and 56 blanks (easy, moderate,
// hard) over a fixed run of seeds, with the median and the worst time per puzzle and how many of
// the 56-runs reach 56; the uniqueness count alone on hard puzzles; and, beside them, the
// qqwing program making the same number of puzzles (run as its own process, never linked), with
// its median time per puzzle and its mean blanks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/g_sudoku/sudoku_generator.h"

namespace app {
namespace {

constexpr int kPuzzles = 200;

int blanks(const SudokuGrid& g) {
  int n = 0;
  for (const auto& row : g)
    for (int v : row) n += v == 0;
  return n;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// One iteration per seed 1..kPuzzles, so every run times the same puzzles.
void BM_SudokuGenerate(benchmark::State& state) {
  const int asked = int(state.range(0));
  std::vector<double> ms;
  int reached = 0;
  uint64_t seed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Random random(++seed);
    const SudokuGrid solution = SudokuGenerator::generate_solution(random);
    const SudokuGrid puzzle = SudokuGenerator::generate_puzzle(solution, asked, random);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    reached += blanks(puzzle) == asked;
    benchmark::DoNotOptimize(puzzle);
  }
  state.counters["median_ms"] = median(ms);
  state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
  state.counters["reached_share"] = ms.empty() ? 0 : double(reached) / double(ms.size());
}
BENCHMARK(BM_SudokuGenerate)
    ->Arg(36)
    ->Arg(46)
    ->Arg(56)
    ->Iterations(kPuzzles)
    ->Unit(benchmark::kMillisecond);

// The uniqueness check on its own: hard puzzles with one blank more, as the walk meets them.
void BM_SudokuCountSolutions(benchmark::State& state) {
  std::vector<SudokuGrid> puzzles;
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random random(seed);
    SudokuGrid p =
        SudokuGenerator::generate_puzzle(SudokuGenerator::generate_solution(random), 56, random);
    for (auto& row : p)
      for (int& v : row)
        if (v && puzzles.size() < seed * 4) {
          const int keep = v;
          v = 0;
          puzzles.push_back(p);
          v = keep;
        }
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SudokuGenerator::count_solutions(puzzles[i]));
    if (++i == puzzles.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SudokuCountSolutions)->Unit(benchmark::kMicrosecond);

// qqwing's own timer per puzzle ("Time: 4.2 milliseconds") and its one-line puzzles ('.' blank).
void BM_QqwingGenerate(benchmark::State& state) {
  std::vector<double> ms;
  double blank_sum = 0;
  int count = 0;
  for (auto _ : state) {
    const std::string cmd = "qqwing --generate " + std::to_string(kPuzzles) +
                            " --one-line --symmetry none --timer 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
      state.SkipWithError("qqwing could not be started");
      return;
    }
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
      double t = 0;
      if (std::sscanf(line, "Time: %lf milliseconds", &t) == 1) {
        ms.push_back(t);
      } else if (std::string(line).size() >= 81) {
        blank_sum += double(std::count(line, line + 81, '.'));
        ++count;
      }
    }
    if (pclose(pipe) != 0 || count == 0) {
      state.SkipWithError("qqwing is not installed (scripts/setup installs it)");
      return;
    }
  }
  state.counters["puzzles"] = count;
  state.counters["median_ms"] = median(ms);
  state.counters["mean_blanks"] = count ? blank_sum / count : 0;
}
BENCHMARK(BM_QqwingGenerate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
