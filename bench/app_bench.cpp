// The whole app headless: start-up to "/home" ready for input (frames are in
// page_frame_bench).
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/app_scenes.h"
#include "client/pages/templates/page.h"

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

}  // namespace
}  // namespace app
