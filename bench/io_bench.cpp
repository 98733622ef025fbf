// Reading user files: parsing a key-value file grows linearly with its keys.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/io/config_file.h"

namespace engine {
namespace {

// `keys` entries spread over sections of 1,000, as a large collection file would be.
std::string config_text(int64_t keys) {
  std::string text;
  for (int64_t i = 0; i < keys; ++i) {
    if (i % 1000 == 0) text += "[section_" + std::to_string(i / 1000) + "]\n";
    text += "key_" + std::to_string(i) + "=" + std::to_string(i * 7) + "\n";
  }
  return text;
}

void BM_ConfigParse(benchmark::State& state) {
  const std::string text = config_text(state.range(0));
  for (auto _ : state) {
    ConfigFile cfg;
    benchmark::DoNotOptimize(cfg.parse(text));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ConfigParse)->RangeMultiplier(4)->Range(10000, 160000)->Complexity(benchmark::oN);

// All keys in one section: the case the per-key search made quadratic.
void BM_ConfigParseOneSection(benchmark::State& state) {
  std::string text = "[all]\n";
  for (int64_t i = 0; i < state.range(0); ++i)
    text += "key_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  for (auto _ : state) {
    ConfigFile cfg;
    benchmark::DoNotOptimize(cfg.parse(text));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConfigParseOneSection)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Complexity(benchmark::oN);

}  // namespace
}  // namespace engine
