// Frames of the whole app headless at 720 x 1280, as a user meets them: home idle, home drawn
// whole, home while the grid scrolls, the curtain of a change of page, 2048 while moves
// animate, and the settings tab idle and while a volume slider is dragged; each in SDL's software
// renderer and in the offscreen GL one (falling back to software where GL does not start: the label
// says which ran). Every iteration is one frame, timed to the end of its drawing: p50_ms and p99_ms
// of the whole frame, draw_p50_ms and draw_p99_ms of its drawing alone (a 2048 move also saves the
// game, a change of page builds the next one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "bench_app.h"
#include "client/app_scenes.h"
#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/home/g_tcg/g_tcg_page.h"
#include "client/pages/home/games_tab.h"
#include "client/pages/home/home_page.h"
#include "client/pages/templates/page.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "game/g_2048/g_2048.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {
namespace {

// The app with the frame timed to the end of its drawing.
struct App : bench::BenchApp {
  explicit App(bool offscreen) : BenchApp(true, offscreen) {}
  bool open(const std::string& path) {
    Page::open_first_page(driver->tree(), path);
    settle_on(path);
    // A second of frames lets builds, tweens and first uploads finish.
    for (int i = 0; i < 60; ++i) driver->step();
    return page() && page()->path == path;
  }
  // One frame, timed until the renderer has finished drawing it; `draw_ms` gets the part
  // spent drawing (0 when nothing was drawn).
  double timed_step(double& draw_ms) {
    engine::CanvasDrawer& drawer = driver->drawer();
    const uint64_t drawn = drawer.get_frames_drawn();
    const auto t0 = std::chrono::steady_clock::now();
    driver->step();
    const auto t1 = std::chrono::steady_clock::now();
    if (engine::RenderDevice* d = driver->device()) d->finish();
    const auto t2 = std::chrono::steady_clock::now();
    draw_ms = drawer.get_frames_drawn() == drawn
                  ? 0.0
                  : drawer.get_stats().draw_ms +
                        std::chrono::duration<double, std::milli>(t2 - t1).count();
    return std::chrono::duration<double, std::milli>(t2 - t0).count();
  }
};

// Frame times in ms, reported as percentiles.
class Samples {
 public:
  void add(App& app) {
    double draw_ms = 0;
    _ms.push_back(app.timed_step(draw_ms));
    _draw_ms.push_back(draw_ms);
    const uint64_t drawn = app.driver->drawer().get_frames_drawn();
    if (drawn == _frames) return;  // nothing drawn: the stats are the last frame's
    _frames = drawn;
    const auto& st = app.driver->drawer().get_stats();
    _items_drawn += st.items_drawn;
    _layer_caches += st.layer_redraws + st.prefix_redraws;
    if (st.areas > 0) ++_partial;
    _share += st.share;
  }
  void report(benchmark::State& state, App& app) {
    if (_ms.empty()) return;
    std::sort(_ms.begin(), _ms.end());
    std::sort(_draw_ms.begin(), _draw_ms.end());
    auto at = [](const std::vector<double>& v, double q) {
      return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    };
    // The mean of the sampled frames alone: a benchmark's time also counts the frames that set
    // each sample up (the card-pull bench lands nine cards per pop).
    state.counters["mean_ms"] = std::accumulate(_ms.begin(), _ms.end(), 0.0) / double(_ms.size());
    state.counters["p50_ms"] = at(_ms, 0.50);
    state.counters["p99_ms"] = at(_ms, 0.99);
    state.counters["draw_p50_ms"] = at(_draw_ms, 0.50);
    state.counters["draw_p99_ms"] = at(_draw_ms, 0.99);
    state.counters["frames_drawn"] = double(app.driver->drawer().get_frames_drawn());
    state.counters["items_per_frame"] = double(_items_drawn) / double(_ms.size());
    state.counters["picture_redraws"] = double(_layer_caches);
    // Frames that redrew only parts of the screen, and the mean share of it a drawn frame redrew.
    state.counters["partial_frames"] = double(_partial);
    state.counters["redrawn_share"] = _frames ? _share / double(_ms.size()) : 0;
    engine::RenderDevice* d = app.driver->device();
    state.SetLabel(d ? d->renderer_name() : "no renderer");
  }

 private:
  std::vector<double> _ms, _draw_ms;
  int64_t _items_drawn = 0, _layer_caches = 0, _partial = 0;
  double _share = 0;
  uint64_t _frames = 0;
};

enum class Home { kIdle, kFullRedraw, kScroll };

void home_frames(benchmark::State& state, Home what) {
  bench::use_fresh_user_dir("zelq-bench-frames");
  App app(state.range(0) != 0);
  if (!app.open("/home")) {
    state.SkipWithError("/home did not open");
    return;
  }
  auto* home = dynamic_cast<HomePage*>(app.page());
  engine::ScrollContainer* scroll = home ? home->_games_tab->_scroll : nullptr;
  if (!scroll) {
    state.SkipWithError("no games grid");
    return;
  }
  const float max = scroll->get_v_scroll_max();
  Samples samples;
  int frame = 0;
  for (auto _ : state) {
    if (what == Home::kFullRedraw) app.driver->drawer().invalidate_all();
    if (what == Home::kScroll) {
      // Down and up again over a second, as a flick does.
      const int t = frame++ % 120;
      scroll->set_v_scroll(max * float(t < 60 ? t : 120 - t) / 60.0f);
    }
    samples.add(app);
  }
  samples.report(state, app);
}

void BM_HomeIdle(benchmark::State& state) {
  home_frames(state, Home::kIdle);
}
void BM_HomeFullRedraw(benchmark::State& state) {
  home_frames(state, Home::kFullRedraw);
}
void BM_HomeScroll(benchmark::State& state) {
  home_frames(state, Home::kScroll);
}

// Frames of the page change between "/home" and a game page, both ways; only frames drawn
// while the curtain runs count.
void BM_CurtainFrames(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-frames");
  App app(state.range(0) != 0);
  if (!app.open("/home")) {
    state.SkipWithError("/home did not open");
    return;
  }
  Samples samples;
  bool to_game = true;
  for (auto _ : state) {
    if (!app.transitioning()) {
      app.page()->navigate_absolute(to_game ? "/home/g_2048" : "/home");
      to_game = !to_game;
    }
    samples.add(app);
  }
  samples.report(state, app);
}

void BM_G2048Moves(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-frames");
  App app(state.range(0) != 0);
  if (!app.open("/home/g_2048")) {
    state.SkipWithError("2048 page did not open");
    return;
  }
  auto* page = dynamic_cast<G2048Page*>(app.page());
  // A first visit shows the rules over the board: close them, as a player does.
  if (page && page->_info_overlay) {
    app.driver->injector().tap(page->_info_overlay->_start_button->get_screen_rect().get_center());
    for (int i = 0; i < 60; ++i) app.driver->step();
  }
  for (int i = 0; i < 120 && page && page->_game->state() != Game::State::STARTED; ++i)
    app.driver->step();
  if (!page) {
    state.SkipWithError("not the 2048 page");
    return;
  }
  static constexpr engine::Direction kDirs[4] = {engine::Direction::LEFT, engine::Direction::UP,
                                                 engine::Direction::RIGHT, engine::Direction::DOWN};
  Samples samples;
  int d = 0, frame = 0;
  for (auto _ : state) {
    // A move every eight frames keeps a tile animation running in most measured frames.
    if (frame++ % 8 == 0) page->play(kDirs[d++ % 4]);
    samples.add(app);
  }
  samples.report(state, app);
}

// The card-pull page while the tenth card of a draw pops over the nine already in the grid.
void BM_GTcgPopOverGrid(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-frames");
  App app(state.range(0) != 0);
  if (!app.open("/home/g_tcg")) {
    state.SkipWithError("card-pull page did not open");
    return;
  }
  auto* page = dynamic_cast<GTcgPage*>(app.page());
  auto* tcg = TcgManager::instance();
  if (!page || !tcg) {
    state.SkipWithError("not the card-pull page");
    return;
  }
  page->_info_overlay->hide();
  auto tap_mask = [&] {
    app.driver->injector().tap(page->_draw_mask->get_screen_rect().get_center());
    app.driver->step();
  };
  auto to_tenth_pop = [&] {
    while (page->is_drawing()) tap_mask();
    tcg->count = 10;
    page->draw(1);
    for (int i = 0; i < 9; ++i) {
      app.driver->step();
      tap_mask();
    }
  };
  Samples samples;
  int in_pop = 0;
  for (auto _ : state) {
    // The whole pop, then the next draw.
    if (in_pop == 0) to_tenth_pop();
    samples.add(app);
    if (++in_pop == 60) in_pop = 0;
  }
  samples.report(state, app);
}

// Frames of the settings tab: idle (nothing moves, nothing should be drawn), and while the music
// slider is dragged to and fro (each frame stores the setting and moves the slider).
void settings_frames(benchmark::State& state, bool drag) {
  bench::use_fresh_user_dir("zelq-bench-frames");
  App app(state.range(0) != 0);
  if (!app.open("/home")) {
    state.SkipWithError("/home did not open");
    return;
  }
  auto* home = dynamic_cast<HomePage*>(app.page());
  if (!home) {
    state.SkipWithError("not the home page");
    return;
  }
  home->_tab_container->set_current_tab(home->_settings_tab->get_index());
  for (int i = 0; i < 60; ++i) app.driver->step();
  engine::Slider* slider = home->_settings_tab->_sliders[1]->_slider;
  Samples samples;
  int frame = 0;
  for (auto _ : state) {
    if (drag) {
      const int t = frame++ % 100;
      slider->set_value(double(t < 50 ? 100 - 2 * t : 2 * t - 100));
    }
    samples.add(app);
  }
  samples.report(state, app);
}

void BM_SettingsIdle(benchmark::State& state) {
  settings_frames(state, false);
}
void BM_SettingsSliderDrag(benchmark::State& state) {
  settings_frames(state, true);
}

// Argument: 0 software, 1 offscreen GL.
#define PAGE_FRAME_BENCH(fn, n) \
  BENCHMARK(fn)->ArgName("gl")->Arg(0)->Arg(1)->Iterations(n)->Unit(benchmark::kMillisecond)
PAGE_FRAME_BENCH(BM_HomeIdle, 300);
PAGE_FRAME_BENCH(BM_HomeFullRedraw, 300);
PAGE_FRAME_BENCH(BM_HomeScroll, 360);
PAGE_FRAME_BENCH(BM_CurtainFrames, 480);
PAGE_FRAME_BENCH(BM_G2048Moves, 480);
PAGE_FRAME_BENCH(BM_GTcgPopOverGrid, 480);
PAGE_FRAME_BENCH(BM_SettingsIdle, 300);
PAGE_FRAME_BENCH(BM_SettingsSliderDrag, 300);

}  // namespace
}  // namespace app
