// Bounce frames: the field sliding and recycling under a player in flight (no nodes drawn, no
// tree), and whole headless app frames of the page while the player leaps from pillar to
// pillar (the physics step, the slide, the camera and the charge bar; drawn or not) and while
// it stands still, which should cost next to nothing.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/pages/home/g_bounce/g_bounce_page.h"
#include "engine/scene2d/app_driver.h"
#include "engine/util/random.h"
#include "game/g_bounce/pillar_manager.h"

namespace app {
namespace {

void BM_BounceFieldScroll(benchmark::State& state) {
  PillarManager field;
  engine::Random random(3);
  field.set_random(&random);
  field.reset(914, PillarManager::DEFAULT_COUNT, 50, 80, 220, 320);
  float player_x = 200;
  for (auto _ : state) {
    // The player's forward speed at full charge, one frame at a time.
    field.scroll(1.0 / 60, player_x, 720);
    benchmark::DoNotOptimize(field.get_nearest_pillar(player_x));
    player_x += 400.0f / 60;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["recycled"] = double(field.get_pillar_count());
}
BENCHMARK(BM_BounceFieldScroll);

struct BounceApp : bench::BenchApp {
  explicit BounceApp(bool draw) : BenchApp(draw, false) {
    bench::use_fresh_user_dir("g_bounce_bench");
    Page::open_first_page(driver->tree(), "/home/g_bounce");
    settle_on("/home/g_bounce");
    page = dynamic_cast<GBouncePage*>(this->page_now());
    if (!page) return;
    page->_info_overlay->hide();
    for (int i = 0; i < 30; ++i) driver->step();
    page->_bounce_config_overlay->_start_button->press();
    for (int i = 0; i < 600 && page->_game->state() != Game::State::STARTED; ++i) driver->step();
  }
  Page* page_now() { return BenchApp::page(); }
  bool ready() const { return page && page->_game->state() == Game::State::STARTED; }
  // One frame of play: leaps of 0.75 s of charge, each steered onto the next pillar as the
  // player comes down, so the game runs on for ever.
  void play_frame() {
    BouncePlayer* p = page->_player;
    PillarManager* field = page->_pillar_manager;
    switch (p->get_state()) {
      case BouncePlayer::State::IDLE:
      case BouncePlayer::State::LANDED:
        p->start_charging();
        _held = 0;
        break;
      case BouncePlayer::State::CHARGING:
        if (++_held >= 45) {
          p->release_jump();
          BouncePillar* from = field->get_nearest_pillar(p->get_position().x);
          _target = from ? from->absolute_index + 1 : -1;
        }
        break;
      case BouncePlayer::State::JUMPING:
        if (p->get_velocity().y > 0)
          for (BouncePillar* pillar : field->get_pillars())
            if (pillar->absolute_index == _target)
              pillar->set_position({p->get_position().x, pillar->get_position().y});
        break;
      case BouncePlayer::State::DEAD:
        break;
    }
    driver->step();
  }
  GBouncePage* page = nullptr;
  int _held = 0;
  int _target = -1;
};

void BM_BouncePageFramePlaying(benchmark::State& state) {
  BounceApp app(state.range(0) != 0);
  if (!app.ready()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (auto _ : state) app.play_frame();
  state.SetItemsProcessed(state.iterations());
  state.counters["score"] = double(app.page->_game->get_score());
  state.SetLabel(state.range(0) ? "drawn" : "not drawn");
}
BENCHMARK(BM_BouncePageFramePlaying)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BouncePageFrameStanding(benchmark::State& state) {
  BounceApp app(true);
  if (!app.ready()) {
    state.SkipWithError("the game did not start");
    return;
  }
  for (int i = 0; i < 60; ++i) app.driver->step();  // the combo and the overlays settle
  for (auto _ : state) app.driver->step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BouncePageFrameStanding)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
