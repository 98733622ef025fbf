// A frame of Coreball play on hard in the whole app headless (the core's turn, pins in flight,
// the physics step and its contacts; not drawn), a shot fired every fourth frame and a new game
// begun when one ends.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/pages/home/g_coreball/g_coreball_page.h"
#include "engine/scene2d/app_driver.h"

namespace app {
namespace {

using State = Game::State;

void begin_hard(bench::BenchApp& b, GCoreballPage* page) {
  page->_coreball_config_overlay->_difficulty_slider->set_difficulty(Difficulty::HARD);
  page->_coreball_config_overlay->_start_button->pressed.emit();
  for (int i = 0; i < 120 && page->_game->state() != State::STARTED; ++i) b.driver->step();
}

void BM_CoreballFrame(benchmark::State& state) {
  bench::use_fresh_user_dir("coreball_bench");
  bench::BenchApp b(false, false);
  Page::open_first_page(b.driver->tree(), "/home/g_coreball");
  b.settle_on("/home/g_coreball");
  auto* page = dynamic_cast<GCoreballPage*>(b.page());
  if (!page) {
    state.SkipWithError("no Coreball page");
    return;
  }
  page->_info_overlay->hide();
  for (int i = 0; i < 30; ++i) b.driver->step();
  begin_hard(b, page);
  int frame = 0, games = 1;
  size_t pins = 0;
  for (auto _ : state) {
    if (++frame % 4 == 0) page->_game->fire();
    b.driver->step();
    pins += page->_game->attached_pins().size() + page->_game->flying_pins().size();
    if (page->_game->state() == State::STOPPED) {
      state.PauseTiming();
      page->_game->restart_async().detach();
      for (int i = 0; i < 90 && page->_game->state() != State::CONFIGURING; ++i) b.driver->step();
      begin_hard(b, page);
      ++games;
      state.ResumeTiming();
    }
  }
  state.counters["games"] = games;
  state.counters["pins_per_frame"] = double(pins) / double(state.iterations());
}
BENCHMARK(BM_CoreballFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
