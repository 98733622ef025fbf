// The Liquid Sort saved game: the board writes one after every pour, undo history and all, so a
// long hard game's save must still cost the main loop well under a frame, and read as fast.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_app.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "game/g_liquid_sort/liquid_serializer.h"
#include "game/g_liquid_sort/liquid_snapshot.h"
#include "game/game_info.h"
#include "global/services/save_game_manager.h"

namespace app {
namespace {

constexpr const char* kPath = "user://saves/g_liquid_sort.sav";

// A hard deal played on by random pours, with every position before each pour kept.
engine::Ref<LiquidSnapshot> long_hard_game(int states) {
  engine::Random random(17);
  LiquidModel model = LiquidModel::new_board(Difficulty::HARD, random);
  std::vector<LiquidModel> history;
  const int n = int(model.tubes.size());
  while (int(history.size()) < states) {
    const int s = int(random.below(uint64_t(n))), t = int(random.below(uint64_t(n)));
    if (model.pour_amount(s, t) == 0) continue;
    history.push_back(model.clone());
    model.apply_pour(s, t);
  }
  auto snapshot = engine::make_ref<LiquidSnapshot>(Difficulty::HARD, states, model);
  snapshot->previous_states = std::move(history);
  return snapshot;
}

struct Folder {
  Folder() {
    bench::use_fresh_user_dir("zelq-bench-liquid");
    engine::make_dir_recursive("user://saves");
  }
};

// The save as the board makes it after a pour: the text, then SaveGameManager hands it to the
// background writer. This is what the main loop spends. The moves alternate so every save
// changes the file (a write of the same bytes is skipped).
void BM_LiquidSaveHard1000(benchmark::State& state) {
  Folder folder;
  auto snapshot = long_hard_game(1000);
  LiquidSerializer serializer;
  SaveGameManager saves;
  auto info = engine::make_ref<GameInfo>();
  info->set_name("g_liquid_sort");
  for (auto _ : state) {
    snapshot->moves ^= 1;
    saves.save(*info, serializer, engine::Variant(snapshot));
  }
  engine::flush_file_writes();  // after the timed loop: not counted
  const size_t bytes = engine::read_file(kPath).value_or("").size();
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_LiquidSaveHard1000)->Unit(benchmark::kMillisecond);

// The same save until it is on disk: the text and its atomic write (temporary file, fsync,
// rename, fsync of the folder), as the writer thread does it.
void BM_LiquidSaveHard1000OnDisk(benchmark::State& state) {
  Folder folder;
  auto snapshot = long_hard_game(1000);
  LiquidSerializer serializer;
  size_t bytes = 0;
  for (auto _ : state) {
    snapshot->moves ^= 1;
    auto file = engine::FileAccess::open(kPath, engine::FileAccess::Mode::kWrite);
    serializer.serialize(*file, engine::Variant(snapshot));
    bytes = file->get_length();
    benchmark::DoNotOptimize(file->close());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_LiquidSaveHard1000OnDisk)->Unit(benchmark::kMillisecond);

void BM_LiquidSerializeTextHard1000(benchmark::State& state) {
  auto snapshot = long_hard_game(1000);
  for (auto _ : state) benchmark::DoNotOptimize(LiquidSerializer::to_text(*snapshot));
}
BENCHMARK(BM_LiquidSerializeTextHard1000)->Unit(benchmark::kMillisecond);

void BM_LiquidLoadHard1000(benchmark::State& state) {
  Folder folder;
  auto snapshot = long_hard_game(1000);
  LiquidSerializer serializer;
  {
    auto file = engine::FileAccess::open(kPath, engine::FileAccess::Mode::kWrite);
    serializer.serialize(*file, engine::Variant(snapshot));
    file->close();
  }
  for (auto _ : state) {
    auto file = engine::FileAccess::open(kPath, engine::FileAccess::Mode::kRead);
    auto back = serializer.deserialize(*file);
    if (!back) state.SkipWithError("the saved game did not read back");
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_LiquidLoadHard1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
