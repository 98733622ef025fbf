// Klotski: the shuffle of the largest board in the rules alone (6,561 gap moves), a whole 9 x 9
// reset of the board node (the shuffle plus 80 new tiles), and page frames of the whole app while
// an 8-tile run slides (compare with BM_G2048Moves in page_frame_bench, the same harness).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_app.h"
#include "client/pages/home/g_klotski/g_klotski_page.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/testing/headless_tree.h"
#include "game/g_klotski/klotski_board.h"
#include "game/g_klotski/klotski_rules.h"

namespace app {
namespace {

void BM_KlotskiShuffle9(benchmark::State& state) {
  KlotskiRules::Random random(9);
  for (auto _ : state) {
    auto grid = KlotskiRules::shuffled_grid(9, random);
    benchmark::DoNotOptimize(grid);
  }
  state.SetItemsProcessed(state.iterations() * 6561);
}
BENCHMARK(BM_KlotskiShuffle9)->Unit(benchmark::kMicrosecond);

// The node's reset of a 9 x 9 numbers board; the frame after it frees the tiles it replaced.
void BM_KlotskiBoardReset9(benchmark::State& state) {
  engine::testing::HeadlessTree ht;
  auto* board = ht.root()->add_new_child<KlotskiBoard>();
  engine::Random random(7);
  board->set_random(&random);
  for (auto _ : state) {
    board->reset(9, nullptr);
    state.PauseTiming();
    ht.advance_frames(1);
    state.ResumeTiming();
  }
  state.counters["tiles"] = double(board->get_child_count());
}
BENCHMARK(BM_KlotskiBoardReset9)->Unit(benchmark::kMicrosecond);

// Whole-app frames on the page of a 9 x 9 game while runs of eight tiles slide back and forth
// along the gap's row (a run takes 1.6 s, so nearly every frame moves tiles).
void BM_KlotskiFrameDuringRun(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-klotski");
  bench::BenchApp app(true, state.range(0) != 0);
  Page::open_first_page(app.driver->tree(), "/home/g_klotski");
  app.settle_on("/home/g_klotski");
  for (int i = 0; i < 60; ++i) app.driver->step();
  auto* page = dynamic_cast<GKlotskiPage*>(app.page());
  if (!page) {
    state.SkipWithError("Klotski page did not open");
    return;
  }
  if (page->_info_overlay) page->_info_overlay->hide();
  page->_klotski_config_overlay->_size_slider->set_value(9);
  page->_klotski_config_overlay->_start_button->press();
  for (int i = 0; i < 120 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  if (page->_game->state() != Game::State::STARTED) {
    state.SkipWithError("the game did not start");
    return;
  }
  KlotskiBoard* board = page->_board;
  const auto& grid = board->grid();
  const int row = grid.row_of(grid.gap);
  board->press(grid.cell(row, 0));
  for (int i = 0; i < 120; ++i) app.driver->step();
  int64_t items = 0;
  int frame = 0;
  bool right = true;
  bench::time_frames(
      state, *app.driver,
      [&] {
        if (frame++ % 100 == 0) {
          board->press(grid.cell(row, right ? 8 : 0));
          right = !right;
        }
      },
      [&] { items += app.driver->drawer().get_stats().items_drawn; });
  state.counters["items_per_frame"] = double(items) / double(std::max(frame, 1));
}
BENCHMARK(BM_KlotskiFrameDuringRun)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
