// Rhythm-game charts: writing and reading the chart file of a long, dense chart (5,000 notes),
// as the chart editor does on every save and open. Target: under 5 ms each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "game/g_zivazid/zivazid_script.h"
#include "global/services/music/music_info.h"

namespace app {
namespace {

constexpr int kNotes = 5000;

// Notes on the eighth-note grid of a 150 bpm song, on any cell, in the editor's unsorted order.
engine::Ref<ZivazidScript> make_chart() {
  if (!engine::ResourceLoader::has_type(MusicInfo::TYPE)) MusicInfo::register_type();
  auto script = engine::make_ref<ZivazidScript>();
  script->music_info_path = "res://resources/songs/lantern_run.json";
  script->difficulty = 2;
  script->spb = 8;
  std::mt19937 rng(7);
  for (int i = 0; i < kNotes; ++i) {
    const auto cell = ZivazidCell::Id(1 + int(rng() % 12));
    const double time = double(rng() % 2400) * 0.2;  // up to 8 minutes
    script->notes.push_back(engine::make_ref<ZivazidNoteData>(cell, time));
  }
  return script;
}

void BM_ZivazidChartWrite(benchmark::State& state) {
  const engine::Ref<ZivazidScript> script = make_chart();
  for (auto _ : state) {
    std::string text = ZivazidScript::serialize(*script);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_ZivazidChartWrite)->Unit(benchmark::kMillisecond);

void BM_ZivazidChartRead(benchmark::State& state) {
  const std::string text = ZivazidScript::serialize(*make_chart());
  for (auto _ : state) {
    engine::Ref<ZivazidScript> script = ZivazidScript::deserialize(text);
    if (!script || script->notes.size() != size_t(kNotes)) state.SkipWithError("chart lost");
    benchmark::DoNotOptimize(script);
  }
  state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_ZivazidChartRead)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
