// The timed reflex games' page frames while they play in endless mode (one frame per
// iteration, drawn and finished; software and offscreen GL): Horse galloping on a press every
// ten frames and standing before the first press, Spin Around's hand turning with a hit every
// half second, Step Up stepping every eight frames. Compare with BM_G2048Moves of
// page_frame_bench.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench_app.h"
#include "client/pages/home/g_horse/g_horse_page.h"
#include "client/pages/home/g_spin_around/g_spin_around_page.h"
#include "client/pages/home/g_step_up/g_step_up_page.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"

namespace app {
namespace {

// Opens the page, starts an endless game and runs `act` (with the frame's number) before every
// timed frame.
template <typename P>
void run_page(benchmark::State& state, const char* dir, const std::function<void(P*, int)>& act) {
  bench::use_fresh_user_dir(dir);
  bench::BenchApp app(true, state.range(0) != 0);
  const std::string path = std::string("/home/") + P::GAME_NAME;
  Page::open_first_page(app.driver->tree(), path);
  app.settle_on(path);
  auto* page = dynamic_cast<P*>(app.page());
  if (!page) {
    state.SkipWithError("not the page");
    return;
  }
  for (int i = 0; i < 60; ++i) app.driver->step();
  if (page->_info_overlay) page->_info_overlay->hide();
  auto* config = dynamic_cast<ReflexConfigOverlay*>(page->_config_overlay);
  config->_endless_toggle->set_pressed(true);
  config->_start_button->press();
  for (int i = 0; i < 120 && page->game->state() != Game::State::STARTED; ++i) app.driver->step();
  for (int i = 0; i < 30; ++i) app.driver->step();
  int frame = 0;
  bench::time_frames(state, *app.driver, [&] { act(page, frame++); });
  if (page->game->state() != Game::State::STARTED) state.SkipWithError("the game ended");
}

void BM_GHorseFrameGalloping(benchmark::State& state) {
  run_page<GHorsePage>(state, "zelq-bench-horse", [](GHorsePage* p, int frame) {
    if (frame % 10 == 0) p->_game->advance(p->_game->current_target());
  });
}
BENCHMARK(BM_GHorseFrameGalloping)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond);

void BM_GHorseFrameBeforeTheFirstPress(benchmark::State& state) {
  run_page<GHorsePage>(state, "zelq-bench-horse-idle", [](GHorsePage*, int) {});
}
BENCHMARK(BM_GHorseFrameBeforeTheFirstPress)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond);

void BM_GSpinAroundFrameTurning(benchmark::State& state) {
  run_page<GSpinAroundPage>(state, "zelq-bench-spin", [](GSpinAroundPage* p, int frame) {
    if (frame % 30 != 0) return;
    GSpinAround* g = p->_game;
    g->_hand->set_rotation(g->_trigger->get_rotation());
    g->hit();
  });
}
BENCHMARK(BM_GSpinAroundFrameTurning)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond);

void BM_GStepUpFrameStepping(benchmark::State& state) {
  run_page<GStepUpPage>(state, "zelq-bench-step", [](GStepUpPage* p, int frame) {
    if (frame % 8 != 0) return;
    GStepUp* g = p->_game;
    const bool right =
        g->_brick_set->next_brick()->get_global_position().x > g->_player->get_global_position().x;
    g->advance(right ? SuRules::RIGHT : SuRules::LEFT);
  });
}
BENCHMARK(BM_GStepUpFrameStepping)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
