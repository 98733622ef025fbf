// A frame of Memory Card's hard grid (100 cards, every face up) drawn again, headless at
// 720 x 1280: with the emoji glyph cache cold (emptied before the deal; the timed frame is the
// first to show the faces: one iteration) and warm. Each
// iteration is one frame, timed to the end of its drawing; p50_ms and p99_ms report the frame,
// deal_max_ms the slowest of the frames between the deal and the first iteration.
// Arg 0 is SDL's software renderer, 1 the offscreen GL one (software where GL does not start:
// the label says which ran).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_app.h"
#include "client/pages/home/g_memory_card/g_memory_card_page.h"
#include "engine/render/font.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/canvas_drawer.h"

namespace app {
namespace {

void hard_grid_frames(benchmark::State& state, bool cold) {
  bench::use_fresh_user_dir("zelq-bench-memory-card");
  bench::BenchApp app(true, state.range(0) != 0);
  Page::open_first_page(app.driver->tree(), "/home/g_memory_card");
  app.settle_on("/home/g_memory_card");
  auto* page = dynamic_cast<GMemoryCardPage*>(app.page());
  if (!page) {
    state.SkipWithError("the page did not open");
    return;
  }
  page->_info_overlay->hide();
  page->_mc_config_overlay->_difficulty_slider->set_difficulty(Difficulty::HARD);
  page->_game->start_async(engine::Dictionary{{"difficulty", engine::Variant(Difficulty::HARD)}})
      .detach();
  int frames = 0;
  while (page->_game->cards().empty() && frames < 120) {
    app.driver->step();
    ++frames;
  }
  if (page->_game->cards().size() != 100) {
    state.SkipWithError("no hard grid");
    return;
  }
  // Cold: the deal finds no emoji rendered (neither the emoji font's bitmaps nor any drawn size
  // kept from an earlier run), and the faces are first drawn in the timed frame. The game
  // renders them over the frames after the deal, as it does on a phone.
  if (cold) {
    engine::Font::clear_emoji_sources();
    if (auto font = page->_game->cards().front()->label->get_theme_font("font"))
      font->clear_emoji_glyphs();
  }
  // The frames after the deal, while the faces are made ahead: none may stall.
  double slowest_deal_frame = 0;
  for (; frames < 120; ++frames) {
    const auto t0 = std::chrono::steady_clock::now();
    app.driver->step();
    slowest_deal_frame = std::max(
        slowest_deal_frame,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!cold) {
    for (MCard* c : page->_game->cards()) c->label->show();
    for (int i = 0; i < 10; ++i) app.driver->step();
  }
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold)
      for (MCard* c : page->_game->cards()) c->label->show();
    // The grid drawn again, the rest of the screen kept.
    for (MCard* c : page->_game->cards()) {
      c->background->queue_redraw();
      c->label->queue_redraw();
    }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    app.driver->step();
    if (engine::RenderDevice* d = app.driver->device()) d->finish();
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, size_t(0.99 * double(ms.size())))];
  }
  state.counters["deal_max_ms"] = slowest_deal_frame;
  // What the last frame did.
  const engine::CanvasDrawer::Stats& st = app.driver->drawer().get_stats();
  state.counters["items_drawn"] = st.items_drawn;
  state.counters["items_measured"] = st.items_measured;
  state.counters["areas"] = st.areas;
  state.counters["copies_cut"] = st.copies_cut;
  engine::RenderDevice* d = app.driver->device();
  state.SetLabel(d ? d->renderer_name() : "no renderer");
}

void BM_MemoryCardHardGridColdGlyphs(benchmark::State& state) {
  hard_grid_frames(state, true);
}
void BM_MemoryCardHardGridWarmGlyphs(benchmark::State& state) {
  hard_grid_frames(state, false);
}
BENCHMARK(BM_MemoryCardHardGridColdGlyphs)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCardHardGridWarmGlyphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
