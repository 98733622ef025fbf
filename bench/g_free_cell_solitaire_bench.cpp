// FreeCell without nodes: the banded deal at each difficulty (with the reshuffles per column and
// the redeals it took), one automatic-move detection pass and the end test on a full table, and
// the 13-line reader of the saved game.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/pages/home/g_free_cell_solitaire/fcs_serializer.h"
#include "engine/io/file_access.h"
#include "engine/util/random.h"
#include "game/g_free_cell_solitaire/fcs_rules.h"

namespace app {
namespace {

using namespace freecell;

constexpr const char* kPath = "user://saves/g_free_cell_solitaire.sav";

void BM_FreeCellDeal(benchmark::State& state) {
  const int difficulty = int(state.range(0));
  engine::Random rng(20261231);
  int64_t deals = 0, reshuffles = 0, redeals = 0;
  for (auto _ : state) {
    DealStats stats;
    Columns columns = deal(
        difficulty, [&] { return rng.next(); }, &stats);
    benchmark::DoNotOptimize(columns);
    ++deals;
    for (int r : stats.reshuffles) reshuffles += r;
    redeals += stats.redeals;
  }
  state.counters["reshuffles_per_column"] =
      deals ? double(reshuffles) / double(deals * DECK_COUNT) : 0;
  state.counters["redeals_per_deal"] = deals ? double(redeals) / double(deals) : 0;
}
BENCHMARK(BM_FreeCellDeal)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// A freshly dealt table: all 52 cards in the columns, empty cells and piles.
Table dealt_table(uint64_t seed) {
  engine::Random rng(seed);
  const Columns columns = deal(1, [&] { return rng.next(); });
  Table t;
  for (int c = 0; c < DECK_COUNT; ++c)
    for (int v : columns[size_t(c)]) t.columns[size_t(c)].push_back(card::from_value(v));
  return t;
}

void BM_FreeCellAutoMovePassFullTable(benchmark::State& state) {
  const Table t = dealt_table(7);
  for (auto _ : state) benchmark::DoNotOptimize(find_auto_move(t));
}
BENCHMARK(BM_FreeCellAutoMovePassFullTable)->Unit(benchmark::kNanosecond);

// The end test on a full table: the four kings in the cells (no column takes them), no empty
// column, so it reads on until a column move or a pile move turns up.
void BM_FreeCellEndTestFullTable(benchmark::State& state) {
  Table t = dealt_table(7);
  t.cells = {13, 26, 39, 52};
  for (auto& column : t.columns)
    std::erase_if(column, [](const card::CardId& c) { return c.rank == card::Rank::KING; });
  for (auto _ : state) benchmark::DoNotOptimize(check_state(t));
}
BENCHMARK(BM_FreeCellEndTestFullTable)->Unit(benchmark::kNanosecond);

void BM_FreeCellHintFullTable(benchmark::State& state) {
  const Table t = dealt_table(7);
  for (auto _ : state) benchmark::DoNotOptimize(find_hint(t));
}
BENCHMARK(BM_FreeCellHintFullTable)->Unit(benchmark::kMicrosecond);

void BM_FreeCellReadSave(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-free-cell");
  engine::make_dir_recursive("user://saves");
  FCSSnapshot s;
  s.header = {1, 487, 73.25};
  const Table t = dealt_table(9);
  for (int c = 0; c < DECK_COUNT; ++c)
    for (const card::CardId& id : t.columns[size_t(c)])
      s.decks[size_t(c)].push_back(card::to_value(id));
  {
    auto file = engine::FileAccess::open(kPath, engine::FileAccess::Mode::kWrite);
    file->store_string(FCSSerializer::to_text(s));
    file->close();
  }
  FCSSerializer serializer;
  for (auto _ : state) {
    auto file = engine::FileAccess::open(kPath, engine::FileAccess::Mode::kRead);
    auto back = serializer.deserialize(*file);
    if (!back) state.SkipWithError("the saved game did not read back");
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_FreeCellReadSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
