// Quick 100: placing 400 bubbles, the spawn's layout and draw order alone and with the bubble
// nodes made, tinted and added; and frames of a hard game on the page at 720 x 1280 with its 200
// bubbles on screen (the clock changes every frame, so every frame is drawn), in the software
// renderer (gl 0) and SDL's offscreen GL one (gl 1; software where GL does not start).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_app.h"
#include "client/pages/home/g_quick_100/g_quick_100_page.h"
#include "client/pages/templates/page.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/testing/headless_tree.h"
#include "game/g_quick_100/q100_bubble.h"
#include "game/g_quick_100/q100_rules.h"
#include "global/services/palettes/palette.h"

namespace app {
namespace {

const engine::Vector2 kArea{672, 1060};
const engine::Vector2 kBubble{Q100Bubble::SIZE, Q100Bubble::SIZE};

void BM_Q100SpawnLayout(benchmark::State& state) {
  engine::Random random(5);
  std::vector<q100::Placement> layout;
  for (auto _ : state) {
    q100::spawn_layout(400, kArea, kBubble, random, layout);
    benchmark::DoNotOptimize(layout.data());
  }
}
BENCHMARK(BM_Q100SpawnLayout)->Unit(benchmark::kMicrosecond);

// The nodes too: 400 bubbles made, numbered, tinted, placed and added in draw order (then
// removed, outside the timing).
void BM_Q100SpawnBubbles(benchmark::State& state) {
  engine::testing::HeadlessTree ht;
  auto* area = ht.root()->add_new_child<engine::Control>("PlayArea");
  area->set_size(kArea);
  engine::Random random(5);
  std::vector<q100::Placement> layout;
  const auto colors = Palette().colors();
  for (auto _ : state) {
    q100::spawn_layout(400, kArea, kBubble, random, layout);
    for (const q100::Placement& p : layout) {
      auto* b = area->add_new_child<Q100Bubble>();
      b->set_value(p.value);
      b->color_index = p.color;
      b->set_tint(colors[size_t(p.color)]);
      b->set_position(p.position);
    }
    state.PauseTiming();
    while (area->get_child_count() > 0) area->remove_child(area->get_child(0));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Q100SpawnBubbles)->Unit(benchmark::kMicrosecond);

void BM_Q100HardPageFrames(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-quick-100");
  bench::BenchApp app(true, state.range(0) != 0);
  Page::open_first_page(app.driver->tree(), "/home/g_quick_100");
  app.settle_on("/home/g_quick_100");
  auto* page = dynamic_cast<GQuick100Page*>(app.page());
  if (!page) {
    state.SkipWithError("the Quick 100 page did not open");
    return;
  }
  page->_info_overlay->hide();
  page->_q100_config_overlay->_difficulty_slider->set_difficulty(Difficulty::HARD);
  page->_q100_config_overlay->_start_button->press();
  for (int i = 0; i < 600 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  for (int i = 0; i < 60; ++i) app.driver->step();
  if (page->_game->count() != 200 || !page->_game->bubble_of(200)) {
    state.SkipWithError("no hard game on screen");
    return;
  }
  bench::time_frames(state, *app.driver, [] {});
}
BENCHMARK(BM_Q100HardPageFrames)
    ->ArgsProduct({{0, 1}})
    ->ArgNames({"gl"})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
