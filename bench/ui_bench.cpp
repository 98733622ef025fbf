// Laying out and drawing a grid of 100 buttons with text (a games list or a level picker).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/margin_container.h"

namespace engine {
namespace {

struct GridApp {
  GridApp() : driver(make_options()) {
    driver.init();
    auto margin = std::make_unique<MarginContainer>("margin");
    margin->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
    margin->set_margin_all(16);
    grid = margin->add_child(std::make_unique<GridContainer>("grid"));
    grid->set_columns(5);
    for (int i = 0; i < 100; ++i) {
      auto* b = grid->add_child(std::make_unique<Button>("b", "Level " + std::to_string(i + 1)));
      b->set_h_size_flags(kSizeExpandFill);
      b->add_theme_font_size_override("font_size", 20);
    }
    root = driver.tree().get_root()->add_child(std::move(margin));
    driver.step();
  }
  static AppOptions make_options() {
    AppOptions o;
    o.headless = true;
    o.window_size = {720, 1280};
    return o;
  }
  AppDriver driver;
  MarginContainer* root = nullptr;
  GridContainer* grid = nullptr;
};

// A resize re-sorts the grid and every button's rect (the minimum sizes stay cached).
void BM_LayoutGrid100(benchmark::State& state) {
  GridApp app;
  Gui* gui = Gui::find(&app.driver.tree());
  int i = 0;
  for (auto _ : state) {
    app.root->set_margin(kSideLeft, (i++ & 1) ? 16 : 24);
    gui->run_layout();
  }
}
BENCHMARK(BM_LayoutGrid100);

// The same grid after its buttons' texts changed: minimum sizes are measured again.
void BM_RelayoutGrid100NewTexts(benchmark::State& state) {
  GridApp app;
  Gui* gui = Gui::find(&app.driver.tree());
  int i = 0;
  for (auto _ : state) {
    const std::string suffix = (i++ & 1) ? "" : "!";
    for (const auto& owned : app.grid->children())
      static_cast<Button*>(owned.get())->set_text("Level" + suffix);
    gui->run_layout();
  }
}
BENCHMARK(BM_RelayoutGrid100NewTexts);

// One full frame of drawing the 100 buttons with the software renderer.
void BM_DrawGrid100(benchmark::State& state) {
  GridApp app;
  for (auto _ : state) {
    mark_canvas_dirty();
    app.driver.drawer().draw();
  }
  state.counters["items"] = app.driver.drawer().get_stats().items;
}
BENCHMARK(BM_DrawGrid100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
