#pragma once
// The whole app headless at 720 x 1280 for benchmarks: the tests' headless app (global services
// over the user folder, drawn with SDL's offscreen GL renderer when asked and it starts, else the
// software one) with an audio server nobody pumps: the benchmarks measure frames, not mixing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/pages/templates/page.h"
#include "engine/audio/audio_server.h"
#include "engine/io/paths.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "support/headless_app.h"

namespace app::bench {

struct BenchApp {
  engine::AudioServer audio;
  testsupport::HeadlessApp app;
  std::unique_ptr<engine::AppDriver>& driver = app.driver;

  BenchApp(bool draw, bool offscreen)
      : app({.draw = draw, .offscreen = offscreen, .toasts = false}) {}
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  Page* page() { return app.current(); }
  bool transitioning() { return Page::is_transitioning(&app.tree()); }
  // Steps until the current page is `path` and no change of page runs.
  bool settle_on(const std::string& path, int max_frames = 600) {
    return app.settle_on(path, max_frames);
  }
};

// An empty user folder of this name in the temporary folder, made the user folder.
inline void use_fresh_user_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::set_user_dir(dir.string());
}

// One frame, waited for on the device: its time in ms.
inline double timed_frame(engine::AppDriver& driver) {
  const auto t0 = std::chrono::steady_clock::now();
  driver.step();
  if (engine::RenderDevice* d = driver.device()) d->finish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The median and 99th percentile of the times `ms` (sorted here) in "p50_ms" and "p99_ms".
inline void report_percentiles(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}

// One frame per iteration, waited for on the device, each between `before` and `after` (neither
// timed): the median and 99th percentile in "p50_ms" and "p99_ms", the renderer as the label.
template <typename Before, typename After>
void time_frames(benchmark::State& state, engine::AppDriver& driver, Before before, After after) {
  std::vector<double> ms;
  for (auto _ : state) {
    before();
    ms.push_back(timed_frame(driver));
    after();
  }
  report_percentiles(state, ms);
  engine::RenderDevice* d = driver.device();
  state.SetLabel(d ? d->renderer_name() : "no renderer");
}

template <typename Before>
void time_frames(benchmark::State& state, engine::AppDriver& driver, Before before) {
  time_frames(state, driver, before, [] {});
}

}  // namespace app::bench
