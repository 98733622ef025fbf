// Spider: a deal and a load in the whole app (104 cards made, laid out and drawn in the next
// frame; a deal should cost at most one dropped frame, under 16 ms), and the move test on a full
// stuck table (every enabled card tried; under 2 µs).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_app.h"
#include "client/pages/home/g_spider_solitaire/g_spider_solitaire_page.h"
#include "engine/render/render_device.h"
#include "game/g_spider_solitaire/ss_rules.h"

namespace app {
namespace {

using card::Rank;
using card::Suit;

GSpiderSolitairePage* started_page(bench::BenchApp& app, benchmark::State& state) {
  Page::open_first_page(app.driver->tree(), "/home/g_spider_solitaire");
  app.settle_on("/home/g_spider_solitaire");
  auto* page = dynamic_cast<GSpiderSolitairePage*>(app.page());
  if (!page) {
    state.SkipWithError("Spider page did not open");
    return nullptr;
  }
  if (page->_info_overlay) page->_info_overlay->hide();
  page->_solitaire_config->_start_button->press();
  for (int i = 0; i < 120 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  if (page->_game->state() != Game::State::STARTED) {
    state.SkipWithError("the game did not start");
    return nullptr;
  }
  return page;
}

// One deal (or load) and the frame that draws it, timed together; p50 and p99 in ms.
template <typename Change>
void time_changes(benchmark::State& state, bench::BenchApp& app, const Change& change) {
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    change();
    const double change_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ms.push_back(change_ms + bench::timed_frame(*app.driver));
    // The old cards are freed at the end of that frame; let it pass untimed.
    app.driver->step();
  }
  bench::report_percentiles(state, ms);
}

void BM_SpiderDealAndDraw(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-spider");
  bench::BenchApp app(true, false);
  GSpiderSolitairePage* page = started_page(app, state);
  if (!page) return;
  time_changes(state, app, [&] { page->board()->reset(Difficulty::from_value(2)); });
}
BENCHMARK(BM_SpiderDealAndDraw)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_SpiderLoadAndDraw(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-spider-load");
  bench::BenchApp app(true, false);
  GSpiderSolitairePage* page = started_page(app, state);
  if (!page) return;
  auto snapshot = page->board()->create_snapshot();
  time_changes(state, app, [&] { page->board()->load(snapshot); });
}
BENCHMARK(BM_SpiderLoadAndDraw)->Unit(benchmark::kMillisecond)->Iterations(60);

// Ten columns of five face-down cards under a same-suit run of eight (king to six), none of
// whose cards a top takes, and an empty stock.
spider::Table full_stuck_table() {
  spider::Table t;
  for (auto& column : t.columns) {
    for (int k = 0; k < 5; ++k) column.push_back({Suit::HEARTS, Rank(k + 1), false});
    for (int r = 13; r >= 6; --r) column.push_back({Suit::SPADES, Rank(r), true});
  }
  return t;
}

void BM_SpiderHasMoveFullTable(benchmark::State& state) {
  const spider::Table t = full_stuck_table();
  if (spider::has_move(t)) state.SkipWithError("the table has a move");
  for (auto _ : state) benchmark::DoNotOptimize(spider::has_move(t));
}
BENCHMARK(BM_SpiderHasMoveFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
