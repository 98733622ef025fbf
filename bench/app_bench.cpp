// The whole app headless: start-up to "/home" ready for input, the pager's frames, the shop's
// render and a volume change from the settings tab (frames are in page_frame_bench).
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/app_scenes.h"
#include "client/pages/home/home_page.h"
#include "client/pages/templates/page.h"
#include "engine/ui/slider.h"
#include "global/services/acquirables/coin_manager.h"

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
  int tab = 0;
  for (auto _ : state) {
    if (!home->_tab_container->is_changing_tab()) {
      tab = 1 - tab;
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
