// The Liquid Sort saved game: the board writes one after every pour, undo history and all, so a
// long hard game's save must still cost the main loop well under a frame, and read as fast. And
// one frame of the page while a hard board pours, the whole app headless (SDL's offscreen GL
// renderer where it starts, and the software one; the label says which ran), timed to the end of
// its drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_app.h"
#include "client/pages/home/g_liquid_sort/g_liquid_sort_page.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/canvas_drawer.h"
#include "game/g_liquid_sort/liquid_board.h"
#include "game/g_liquid_sort/liquid_serializer.h"
#include "game/g_liquid_sort/liquid_snapshot.h"
#include "game/g_liquid_sort/liquid_tube.h"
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

// What the page does after a pour of a long hard game: the board's snapshot (the model and 500
// earlier ones copied) and its save.
void BM_LiquidSnapshotAndSaveAfterPour500(benchmark::State& state) {
  Folder folder;
  LiquidBoard board;
  board.set_size({720, 936});
  board.load(long_hard_game(500));
  SaveGameManager saves;
  LiquidSerializer serializer;
  const engine::Ref<GameInfo> info = GamePage::find_game_info(GLiquidSortPage::GAME_NAME);
  int flip = 0;
  for (auto _ : state) {
    engine::Ref<LiquidSnapshot> snapshot = board.get_snapshot();
    snapshot->moves += (flip ^= 1);  // every write changes the file
    saves.save(*info, serializer, engine::Variant(snapshot));
  }
}
BENCHMARK(BM_LiquidSnapshotAndSaveAfterPour500)->Unit(benchmark::kMillisecond);

// The board's part alone: the copies of the model and its history.
void BM_LiquidSnapshot500(benchmark::State& state) {
  LiquidBoard board;
  board.set_size({720, 936});
  board.load(long_hard_game(500));
  for (auto _ : state) benchmark::DoNotOptimize(board.get_snapshot());
}
BENCHMARK(BM_LiquidSnapshot500)->Unit(benchmark::kMicrosecond);

// One frame of the page with a hard board whose pours follow one another: lift, tilt, stream,
// levels, splash, the save after each, settle and flight home. Pours are decided outside the
// timing; a board sorted by chance is dealt again.
void BM_LiquidHardFrameMidPour(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-liquid-frames");
  bench::BenchApp a(true, state.range(0) != 0);
  Page::open_first_page(a.app.tree(), "/home/g_liquid_sort");
  auto* page = dynamic_cast<GLiquidSortPage*>(a.page());
  if (!a.app.settle_on("/home/g_liquid_sort") || !page) {
    state.SkipWithError("the page did not open");
    return;
  }
  page->_info_overlay->hide();
  page->_liquid_config_overlay->_difficulty_slider->set_difficulty(Difficulty::HARD);
  page->_liquid_config_overlay->_start_button->press();
  a.app.seconds(1.5);
  LiquidBoard* board = page->_board;
  if (page->_game->state() != Game::State::STARTED || board->tube_count() != 15) {
    state.SkipWithError("no hard game");
    return;
  }
  engine::Random random(5);
  auto centre = [board](int i) {
    return engine::Rect2(board->home_of(i), board->get_tube(i)->get_size()).get_center();
  };
  int frames = 0;
  int64_t items = 0, prefix = 0;
  bench::time_frames(
      state, *a.driver,
      [&] {
        if (board->is_pumping()) return;
        state.PauseTiming();
        if (board->is_won()) board->reset(Difficulty::HARD);
        for (int tries = 0; tries < 1000; ++tries) {
          const int s = int(random.below(15)), t = int(random.below(15));
          if (board->model.pour_amount(s, t) == 0) continue;
          board->tap(centre(s));
          board->tap(centre(t));
          break;
        }
        state.ResumeTiming();
      },
      [&] {
        ++frames;
        items += a.driver->drawer().get_stats().items_drawn;
        prefix += a.driver->drawer().get_stats().prefix_redraws;
      });
  state.counters["moves"] = board->moves();
  state.counters["items_per_frame"] = double(items) / std::max(frames, 1);
  state.counters["picture_redraws"] = double(prefix);
}
BENCHMARK(BM_LiquidHardFrameMidPour)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
