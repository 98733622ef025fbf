// The card album: every tile sorted again in the sort in force after a change of the collection,
// as each draw and sale makes it do.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/pages/home/g_tcg/tcg_collection_view.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {
namespace {

void BM_TcgAlbumResort(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-tcg");
  bench::BenchApp app(false, false);
  TcgManager* tcg = TcgManager::instance();
  if (!tcg) {
    state.SkipWithError("no card service");
    return;
  }
  // Some owned cards, so the count sort has ties to break.
  tcg->count = 30;
  tcg->draw_cards(1);
  tcg->draw_cards(1);
  auto* view = app.app.root()->add_new_child<TcgCollectionView>();
  app.driver->step();
  view->sort(TcgCollectionView::SortKey::COUNT, false);
  for (auto _ : state) tcg->updated.emit();
  state.counters["tiles"] = double(view->tiles().size());
}
BENCHMARK(BM_TcgAlbumResort)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
