// The whole app headless: start-up to "/home" ready for input (frames are in
// page_frame_bench).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_app.h"
#include "client/app_scenes.h"
#include "client/pages/templates/page.h"
#include "engine/audio/audio_server.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/paths.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "global/services/global_services.h"

namespace app {
namespace {

using App = bench::BenchApp;

void BM_StartupToHome(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-user");
  for (auto _ : state) {
    App app(true, false);
    Page::open_first_page(app.driver->tree(), FIRST_PAGE);
    if (!app.settle_on("/home")) state.SkipWithError("never reached /home");
    app.driver->step();  // the first frame of /home ready for input
  }
}
BENCHMARK(BM_StartupToHome)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
