// Zuziver Erarev: a page frame while an item is held and follows the finger and a pop burst
// runs (one frame per iteration, drawn and finished; software and offscreen GL, compare with
// BM_G2048Moves of page_frame_bench), and a new HARD board (15 shelves, 90 places) in a tree.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/pages/home/g_zuziver_erarev/g_zuziver_erarev_page.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/testing/headless_tree.h"
#include "game/g_zuziver_erarev/sf_board.h"

namespace app {
namespace {

void BM_GStorageFrenzyFrameHeldWithBurst(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-zuziver");
  bench::BenchApp app(true, state.range(0) != 0);
  Page::open_first_page(app.driver->tree(), "/home/g_zuziver_erarev");
  app.settle_on("/home/g_zuziver_erarev");
  auto* page = dynamic_cast<GStorageFrenzyPage*>(app.page());
  if (!page) {
    state.SkipWithError("not the Zuziver Erarev page");
    return;
  }
  for (int i = 0; i < 60; ++i) app.driver->step();
  if (page->_info_overlay) page->_info_overlay->hide();
  page->_sf_config_overlay->_start_button->press();
  for (int i = 0; i < 120 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  SfBoard* board = page->_board;
  SfItem* held = nullptr;
  for (int s = 0; s < board->shelf_count() && !held; ++s)
    for (int i = 0; i < SfShelf::CAPACITY && !held; ++i) held = board->shelf(s)->get_front_item(i);
  if (!held) {
    state.SkipWithError("no front item");
    return;
  }
  const engine::Vector2 from = held->get_global_center();
  board->press_item(held, from);
  for (int i = 0; i < 30; ++i) app.driver->step();
  int frame = 0;
  bench::time_frames(state, *app.driver, [&] {
    // The finger circles; a burst every half second keeps particles flying in most frames.
    const float t = float(frame % 120) / 120.0f * 6.2831853f;
    board->drag_to(from + engine::Vector2(120 * std::cos(t), 200 * std::sin(t)));
    if (frame++ % 30 == 0) board->item_popped.emit(from, engine::Color(1, 0.8f, 0.1f));
    page->_game->idle_time_left = 30;  // the countdown never ends the run
  });
}
BENCHMARK(BM_GStorageFrenzyFrameHeldWithBurst)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond);

void BM_SfBoardResetHard(benchmark::State& state) {
  engine::testing::HeadlessTree ht;
  auto* board = ht.root()->add_new_child<SfBoard>();
  board->set_seed(36);
  for (auto _ : state) {
    board->reset(Difficulty::HARD);
    state.PauseTiming();
    ht.advance_frames(1);  // the old shelves are freed at the end of the frame
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SfBoardResetHard)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
