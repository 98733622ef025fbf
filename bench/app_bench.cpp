// The whole app headless: start-up to "/home" ready for input, the home pager and the shop, a
// colour picker change on the palette tab and a volume change from the settings tab (other
// frames are in page_frame_bench).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench_app.h"
#include "client/app_scenes.h"
#include "client/pages/home/home_page.h"
#include "client/pages/templates/page.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/ui/slider.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette_manager.h"

namespace app {
namespace {

using App = bench::BenchApp;

void BM_StartupToHome(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-user");
  for (auto _ : state) {
    App a(true, false);
    Page::open_first_page(a.app.tree(), FIRST_PAGE);
    if (!a.app.settle_on("/home")) state.SkipWithError("never reached /home");
    a.app.frames(1);  // the first frame of /home ready for input
  }
}
BENCHMARK(BM_StartupToHome)->Unit(benchmark::kMillisecond);

HomePage* open_home(App& a) {
  Page::open_first_page(a.app.tree(), "/home");
  if (!a.app.settle_on("/home")) return nullptr;
  a.app.seconds(1.0);  // the games tab's loading layer has gone
  return dynamic_cast<HomePage*>(a.page());
}

// One drawn frame of the home page while its pager scrolls between the games and the shop.
void BM_HomeFrameWhilePagerScrollsToShop(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-user");
  App a(true, true);
  HomePage* home = open_home(a);
  if (!home) {
    state.SkipWithError("never reached /home");
    return;
  }
  const int shop = home->_shop_tab->get_index();
  int tab = 0;
  for (auto _ : state) {
    if (!home->_tab_container->is_changing_tab()) {
      tab = tab == 0 ? shop : 0;
      home->_tab_container->set_current_tab(tab);
    }
    a.app.frames(1);
  }
}
BENCHMARK(BM_HomeFrameWhilePagerScrollsToShop)->Unit(benchmark::kMillisecond);

// The shop's whole render after a store's `updated`, without a frame.
void BM_ShopRenderAfterUpdated(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-user");
  App a(false, false);
  HomePage* home = open_home(a);
  CoinManager* coins = CoinManager::instance();
  if (!home || !coins) {
    state.SkipWithError("no shop");
    return;
  }
  for (auto _ : state) coins->updated.emit();
}
BENCHMARK(BM_ShopRenderAfterUpdated)->Unit(benchmark::kMicrosecond);

// One change of the colour picker as a drag sends it: the palette service stores and broadcasts
// the colour, then the next frame is drawn (offscreen GL), with the home page on its palette tab.
// A user who has bought the editor has been through the first-run guide: it is not over the tab.
void BM_PaletteColorChangeFrame(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-user");
  App a(true, true);
  AppSettingsManager::instance()
      ->get_setting("preferences", "home_page_guide_acknowledged")
      ->set_value(true);
  HomePage* home = open_home(a);
  PaletteManager* palettes = PaletteManager::instance();
  if (!home || !palettes) {
    state.SkipWithError("never reached /home");
    return;
  }
  home->_tab_container->set_current_tab(home->_palette_tab->get_index());
  a.app.seconds(1.0);
  palettes->unlock_feature(PaletteManager::Feature::EDITOR);
  home->_palette_tab->edit_color(Palette::COLOR_3);
  a.app.frames(2);
  engine::HSlider* red = home->_palette_tab->_color_picker_overlay->_picker->get_sliders()[0];
  int value = 0;
  double change_s = 0, frame_s = 0;
  int64_t items = 0, drawn = 0, pictures = 0, around_cover = 0, batches = 0;
  double share = 0;
  for (auto _ : state) {
    value = (value + 7) % 256;
    const auto t0 = std::chrono::steady_clock::now();
    red->set_value(value);
    const auto t1 = std::chrono::steady_clock::now();
    a.app.frames(1);
    // Timed to the end of its drawing, as the page frame benchmarks are.
    if (engine::RenderDevice* d = a.driver->device()) d->finish();
    change_s += std::chrono::duration<double>(t1 - t0).count();
    frame_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    const auto& st = a.driver->drawer().get_stats();
    items += st.items;
    drawn += st.items_drawn;
    pictures += st.layer_redraws + st.prefix_redraws;
    share += st.share;
    around_cover += st.around_cover;
    if (engine::RenderDevice* d = a.driver->device()) batches += d->stats().batches;
  }
  // Where the time goes: the change itself (store, theme, broadcast) and the frame after it,
  // with the items of that frame, those drawn and the cached pictures drawn again, the share of
  // the screen redrawn (1: a whole frame), whether it was drawn around a cover, and its draws.
  const double n = double(std::max<int64_t>(1, state.iterations()));
  state.counters["items"] = double(items) / n;
  state.counters["drawn"] = double(drawn) / n;
  state.counters["pictures"] = double(pictures) / n;
  state.counters["share"] = share / n;
  state.counters["around_cover"] = double(around_cover) / n;
  state.counters["batches"] = double(batches) / n;
  state.counters["change_ms"] = 1000 * change_s / n;
  state.counters["frame_ms"] = 1000 * frame_s / n;
}
BENCHMARK(BM_PaletteColorChangeFrame)->Unit(benchmark::kMillisecond);
// One change of a volume as a slider drag makes it: the setting checked, stored and put into
// effect on its bus, and the settings tab's slider shown again, without a frame.
void BM_VolumeChangeFromSlider(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-user");
  App a(false, false);
  HomePage* home = open_home(a);
  if (!home) {
    state.SkipWithError("never reached /home");
    return;
  }
  engine::Slider* slider = home->_settings_tab->_sliders[1]->_slider;
  int v = 0;
  for (auto _ : state) slider->set_value(double(40 + (v++ & 1)));
}
BENCHMARK(BM_VolumeChangeFromSlider)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
