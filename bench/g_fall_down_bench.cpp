// Fall Down: a page frame of a game (one frame per iteration, drawn and finished; software and
// offscreen GL, compare with BM_G2048Moves of page_frame_bench) with the 20 bricks rising as
// one body and the ball rolling on them; and the brick set alone, one physics step of its 20
// shapes moved with a ball resting on the top one.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_app.h"
#include "client/pages/home/g_fall_down/g_fall_down_page.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"

namespace app {
namespace {

void BM_GFallDownFrame(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-fall-down");
  bench::BenchApp app(true, state.range(0) != 0);
  Page::open_first_page(app.driver->tree(), "/home/g_fall_down");
  app.settle_on("/home/g_fall_down");
  auto* page = dynamic_cast<GFallDownPage*>(app.page());
  if (!page) {
    state.SkipWithError("not the Fall Down page");
    return;
  }
  for (int i = 0; i < 60; ++i) app.driver->step();
  if (page->_info_overlay) page->_info_overlay->hide();
  page->_fd_config_overlay->_start_button->press();
  for (int i = 0; i < 120 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  GFallDown* game = page->_game;
  int frame = 0;
  bench::time_frames(
      state, *app.driver,
      [&] {
        // Back to the middle before it leaves, so the ball keeps landing on bricks and rolling.
        const engine::Vector2 at = game->_player->get_position();
        if (++frame % 45 == 0 || std::abs(at.x) > 240 || at.y < -200 || at.y > 700)
          game->_player->set_position({0, 0});
        game->player_direction = (frame / 15) % 2 ? 1 : -1;
      },
      [&] {
        // The loop ends after this frame.
        if (game->state() != Game::State::STARTED && !state.error_occurred())
          state.SkipWithError("the game ended");
      });
}
BENCHMARK(BM_GFallDownFrame)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

void BM_FdBrickSetPhysicsStep(benchmark::State& state) {
  engine::testing::HeadlessTree ht;
  engine::Viewport viewport{ht.tree()};
  auto* world = ht.root()->add_new_child<engine::Node2D>("World");
  world->set_position(GFallDown::ORIGIN);
  auto* set = world->add_new_child<FdBrickSet>();
  set->set_position({0, 60});
  auto* ball = world->add_new_child<FdPlayer>();
  ht.advance_frames(30);
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 120 == 0) {
      state.PauseTiming();
      set->reset_async(true).detach();
      ball->reset();
      ht.advance_frames(15);
      state.ResumeTiming();
    }
    ht.advance_frames(1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FdBrickSetPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
