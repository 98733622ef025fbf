// Playing cards: one frame of a table of 104 layered cards (the largest solitaire deal), one
// frame of the same table while a run is dragged, and the first frame of the card-skin preview
// (64 cards drawn for the first time, their pictures read from disk and uploaded). Headless, in
// SDL's offscreen GL renderer (the software one where it does not start).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/bench_app.h"
#include "engine/io/json_file.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_drawer.h"
#include "game/card/card.h"
#include "game/card/card_skin_preset.h"
#include "global/gui/layer_composite.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "resources/skins/cards/card_skin_test.h"

namespace app {
namespace {

double timed_frame(engine::AppDriver& driver) {
  const auto t0 = std::chrono::steady_clock::now();
  driver.step();
  if (engine::RenderDevice* d = driver.device()) d->finish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// 104 cards, large faces at the solitaires' 0.32 scale, in 13 columns of 8 overlapping cards;
// a card's highlight toggles every frame so every frame is drawn.
void BM_CardTableFrame(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq_card_bench");
  bench::BenchApp app(true, state.range(0) != 0);
  if (!app.app.ok()) {
    state.SkipWithError("no renderer");
    return;
  }
  auto table = std::make_unique<engine::Control>("Table");
  std::vector<Card*> cards;
  for (int i = 0; i < 104; ++i) {
    auto c = Card::from_value((i % 52 + 1) * (i % 8 < 3 ? -1 : 1));
    c->large = true;
    c->set_scale({0.32f, 0.32f});
    c->set_position({float(8 + (i / 8) * 54), float(200 + (i % 8) * 30)});
    cards.push_back(table->add_child(std::move(c)));
  }
  app.app.root()->add_child(std::move(table));
  for (int i = 0; i < 30; ++i) app.driver->step();
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    Card* c = cards[n % cards.size()];
    c->set_highlight(!c->is_highlight());
    const double ms = timed_frame(*app.driver);
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
  }
  state.counters["ms_per_frame"] = total / n;
  state.counters["items"] = double(app.driver->drawer().get_stats().items_drawn);
}
BENCHMARK(BM_CardTableFrame)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// The same table while a run of three large cards, raised above the others as a drag raises it,
// follows the pointer: the per-frame cost of dragging.
void BM_CardTableDragFrame(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq_card_bench");
  bench::BenchApp app(true, state.range(0) != 0);
  if (!app.app.ok()) {
    state.SkipWithError("no renderer");
    return;
  }
  auto table = std::make_unique<engine::Control>("Table");
  std::vector<Card*> cards;
  for (int i = 0; i < 104; ++i) {
    auto c = Card::from_value((i % 52 + 1) * (i % 8 < 3 ? -1 : 1));
    c->large = true;
    c->set_scale({0.32f, 0.32f});
    c->set_position({float(8 + (i / 8) * 54), float(200 + (i % 8) * 30)});
    cards.push_back(table->add_child(std::move(c)));
  }
  app.app.root()->add_child(std::move(table));
  std::vector<Card*> run(cards.end() - 3, cards.end());
  for (size_t i = 0; i < run.size(); ++i) {
    run[i]->set_z_index(100 + int(i));
    run[i]->set_scale({0.4f, 0.4f});
  }
  for (int i = 0; i < 30; ++i) app.driver->step();
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    const float x = float(100 + (n % 200)), y = float(500 + (n % 100));
    for (size_t i = 0; i < run.size(); ++i) run[i]->set_position({x, y + float(i) * 30});
    const double ms = timed_frame(*app.driver);
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
  }
  state.counters["ms_per_frame"] = total / n;
  state.counters["items"] = double(app.driver->drawer().get_stats().items_drawn);
}
BENCHMARK(BM_CardTableDragFrame)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

// The preview's first frame with every picture loaded afresh: a new preset from the skin's file
// each time and an empty texture cache.
void BM_CardSkinTestFirstFrame(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq_card_bench");
  bench::BenchApp app(true, state.range(0) != 0);
  if (!app.app.ok()) {
    state.SkipWithError("no renderer");
    return;
  }
  const auto skins = SkinManager::instance()->get_skins_by_type(":CARD");
  if (skins.empty()) {
    state.SkipWithError("no card skin");
    return;
  }
  const std::string preset_path = "res://resources/skins/cards/classic_preset.json";
  double total = 0;
  int n = 0;
  for (auto _ : state) {
    engine::TextureCache::clear();
    LayerComposite::clear_rasters();
    const auto t0 = std::chrono::steady_clock::now();
    auto skin = engine::make_ref<ASkin>();
    skin->type = ":CARD";
    skin->name = skins.front()->name;
    skin->need_unlock = false;
    skin->resource = CardSkinPreset::from_data(engine::load_json_object(preset_path), preset_path);
    auto scene = std::make_unique<CardSkinTest>();
    scene->skin = skin;
    CardSkinTest* raw = scene.get();
    app.app.root()->add_child(std::move(scene));
    app.driver->step();
    if (engine::RenderDevice* d = app.driver->device()) d->finish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(ms / 1000);
    total += ms;
    ++n;
    app.app.root()->remove_child(raw);
    app.driver->step();
  }
  state.counters["ms_first_frame"] = total / n;
}
BENCHMARK(BM_CardSkinTestFirstFrame)
    ->ArgName("gl")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
