// One fixed step of a Pong rally, as it runs 60 times a second: the ball's swept move with its
// rebounds, the bot's paddle, the physics world's step and the exit watch, in a bare tree. The
// paddles are tall enough that the rally never ends and the ball keeps a steady speed (each
// contact's burst lives about as long as the flight to the next contact). And a controller's drag,
// which moves its paddle once per touch event.
#include <benchmark/benchmark.h>

#include <memory>

#include "client/pages/home/g_pong/pong_controller.h"
#include "engine/input/input_event.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "game/g_pong/g_pong.h"

namespace app {
namespace {

struct Rally {
  engine::testing::HeadlessTree ht;
  std::unique_ptr<engine::Viewport> viewport;
  GPong* game = nullptr;

  Rally() {
    viewport = std::make_unique<engine::Viewport>(ht.tree(), engine::Vector2i{720, 1280});
    auto g = std::make_unique<GPong>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_pong");
    game = ht.root()->add_child(std::move(g));
    ht.advance_frames(1);
    game->start_async({{"mode", engine::Variant(Mode::PVE)},
                       {"difficulty", engine::Variant(Difficulty::HARD)},
                       {"player", int64_t(Player::P1)}})
        .detach();
    ht.advance_frames(20);
    game->p1->set_size(4000);
    game->p2->set_size(4000);
    // A rally at a steady pace: a contact about every half second, as in play.
    game->ball->rebound_speed_increment = 0;
    game->continue_async().detach();
    game->ball->speed = 1500;
    ht.advance_seconds(2);
  }
  ~Rally() {
    game->queue_free();
    ht.advance_frames(1);
  }
};

void BM_PongFixedStep(benchmark::State& state) {
  Rally rally;
  for (auto _ : state) rally.ht.advance_frames(1);
  if (rally.game->ball->is_resting()) state.SkipWithError("the rally ended");
  state.counters["contacts"] = rally.game->ball->contacts();
}
BENCHMARK(BM_PongFixedStep)->Unit(benchmark::kMicrosecond);

void BM_PongControllerDrag(benchmark::State& state) {
  Rally rally;
  auto* c = rally.ht.root()->add_child(std::make_unique<PongController>("C", Player::P1));
  c->set_size({360, 1280});
  c->paddle = engine::Weak<PongPlayer>(rally.game->p1);
  c->set_disabled(false);
  engine::InputEventScreenTouch down(0, {100, 300}, true);
  c->_gui_input(down);
  engine::InputEventScreenDrag drag;
  float y = 0;
  for (auto _ : state) {
    y = y > 1200 ? 0 : y + 7;
    drag.position = {100, y};
    c->_gui_input(drag);
  }
  benchmark::DoNotOptimize(rally.game->p1->get_position());
}
BENCHMARK(BM_PongControllerDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
