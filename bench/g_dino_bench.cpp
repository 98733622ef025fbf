// Dino: a page frame of a run (one frame per iteration, drawn and finished; software and
// offscreen GL, compare with BM_G2048Moves of page_frame_bench): the dinosaur running, jumping
// and ducking by script past the spikes, the camera, ground and background following, the
// score and the time scale rising; and the game alone in a tree for 60 s of play.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/pages/home/g_dino/g_dino_page.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "global/services/record_manager.h"

namespace app {
namespace {

// Jumps the ground spikes and ducks under the raised ones.
void steer(Dino* d, DinoSpikeManager* m) {
  const float x = d->get_position().x;
  bool raised_near = false;
  for (DinoSpike* s : m->spikes()) {
    if (!s->is_visible()) continue;
    const float ahead = s->get_position().x - x;
    if (s->is_raised())
      raised_near = raised_near || (ahead < 150 && ahead > -80);
    else if (ahead > 0 && ahead < 160 && d->state() == Dino::State::RUN)
      d->jump();
  }
  if (raised_near && d->state() == Dino::State::RUN)
    d->duck();
  else if (!raised_near && d->state() == Dino::State::DUCK)
    d->run();
}

void BM_GDinoFrameRunning(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-dino");
  bench::BenchApp app(true, state.range(0) != 0);
  Page::open_first_page(app.driver->tree(), "/home/g_dino");
  app.settle_on("/home/g_dino");
  auto* page = dynamic_cast<GDinoPage*>(app.page());
  if (!page) {
    state.SkipWithError("not the Dino page");
    return;
  }
  for (int i = 0; i < 60; ++i) app.driver->step();
  if (page->_info_overlay) page->_info_overlay->hide();
  page->_input_controller->_jump_button->button_down.emit();
  for (int i = 0; i < 120 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  Dino* dino = page->_game->_dino;
  DinoSpikeManager* spikes = page->_game->_spike_manager;
  app.driver->tree().physics_frame.connect([&] { steer(dino, spikes); });
  for (int i = 0; i < 120; ++i) app.driver->step();
  bench::time_frames(state, *app.driver, [] {});
  if (page->_game->state() != Game::State::STARTED) state.SkipWithError("the run ended");
}
BENCHMARK(BM_GDinoFrameRunning)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// A minute of play of the game alone: physics steps, contacts and the spikes' notifiers.
void BM_GDinoMinuteOfPlay(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-dino-tree");
  for (auto _ : state) {
    engine::testing::HeadlessTree ht;
    engine::Viewport viewport{ht.tree()};
    ht.root()->add_new_child<RecordManager>();
    auto g = std::make_unique<GDino>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_dino");
    engine::Random random{7};
    g->set_random(&random);
    GDino* game = ht.root()->add_child(std::move(g));
    ht.tree().physics_frame.connect([&] { steer(game->_dino, game->_spike_manager); });
    ht.advance_frames(2);
    game->start_async().detach();
    ht.advance_seconds(60);
    if (game->state() != Game::State::STARTED) state.SkipWithError("the run ended");
  }
}
BENCHMARK(BM_GDinoMinuteOfPlay)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
