// Klondike without nodes: the balanced shuffle of a deal (with the share of deals that reach
// three low cards in reach), the game-state check and the hint search on a full table, and the
// 13-line reader of the saved game.
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "client/pages/home/g_klondike_solitaire/ks_serializer.h"
#include "engine/io/file_access.h"
#include "engine/util/random.h"
#include "game/g_klondike_solitaire/ks_rules.h"

namespace app {
namespace {

using namespace klondike;

constexpr const char* kPath = "user://saves/g_klondike_solitaire.sav";

void BM_KlondikeBalancedShuffle(benchmark::State& state) {
  engine::Random rng(20261231);
  int64_t deals = 0, reached = 0;
  for (auto _ : state) {
    Deck d = ordered_deck();
    engine::Random fresh(rng.next());
    const ShuffleStats stats = balanced_shuffle(d, [&] { return fresh.next(); });
    benchmark::DoNotOptimize(d);
    ++deals;
    reached += stats.low_in_reach >= LOW_CARDS_WANTED ? 1 : 0;
  }
  state.counters["reach_3_low"] = deals ? double(reached) / double(deals) : 0;
}
BENCHMARK(BM_KlondikeBalancedShuffle)->Unit(benchmark::kMicrosecond);

// A freshly dealt table: 28 cards in the columns, 24 in the stock, every column checked.
Table dealt_table(uint64_t seed) {
  Deck d = ordered_deck();
  engine::Random fresh(seed);
  balanced_shuffle(d, [&] { return fresh.next(); });
  Table t;
  for (int c = 0; c < DECK_COUNT; ++c)
    for (int k = 0; k <= c; ++k) {
      card::CardId id = card::from_value(d[size_t(DECK_START[size_t(c)] + k)]);
      id.face_up = k == c;
      t.columns[size_t(c)].push_back(id);
    }
  t.stock = CARD_COUNT - STOCK_START;
  return t;
}

// The worst case of the check: a stuck full table (no empty column, no move, empty stock and
// waste), so every column and every enabled card is tried before the loss is decided.
Table stuck_table() {
  Table t;
  const int ranks[DECK_COUNT] = {9, 9, 10, 10, 12, 12, 11};
  const card::Suit suits[DECK_COUNT] = {card::Suit::SPADES, card::Suit::CLUBS,  card::Suit::SPADES,
                                        card::Suit::CLUBS,  card::Suit::SPADES, card::Suit::CLUBS,
                                        card::Suit::SPADES};
  for (int c = 0; c < DECK_COUNT; ++c) {
    for (int k = 0; k < 6; ++k)
      t.columns[size_t(c)].push_back({card::Suit::HEARTS, card::Rank(k + 1), false});
    t.columns[size_t(c)].push_back({suits[c], card::Rank(ranks[c]), true});
  }
  return t;
}

void BM_KlondikeStateCheckStuckTable(benchmark::State& state) {
  const Table t = stuck_table();
  for (auto _ : state) benchmark::DoNotOptimize(check_state(t));
}
BENCHMARK(BM_KlondikeStateCheckStuckTable)->Unit(benchmark::kMicrosecond);

void BM_KlondikeStateCheckDealtTable(benchmark::State& state) {
  const Table t = dealt_table(7);
  for (auto _ : state) benchmark::DoNotOptimize(check_state(t));
}
BENCHMARK(BM_KlondikeStateCheckDealtTable)->Unit(benchmark::kMicrosecond);

void BM_KlondikeHintDealtTable(benchmark::State& state) {
  const Table t = dealt_table(7);
  for (auto _ : state) benchmark::DoNotOptimize(find_hint(t));
}
BENCHMARK(BM_KlondikeHintDealtTable)->Unit(benchmark::kMicrosecond);

void BM_KlondikeReadSave(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-klondike");
  engine::make_dir_recursive("user://saves");
  KSSnapshot s;
  s.header = {1, 487, 73.25};
  const Table t = dealt_table(9);
  for (int c = 0; c < DECK_COUNT; ++c)
    for (const card::CardId& id : t.columns[size_t(c)])
      s.decks[size_t(c)].push_back(card::to_value(id));
  for (int v = 29; v <= 52; ++v) s.stock_main.push_back(-v);
  {
    auto file = engine::FileAccess::open(kPath, engine::FileAccess::Mode::kWrite);
    file->store_string(KSSerializer::to_text(s));
    file->close();
  }
  KSSerializer serializer;
  for (auto _ : state) {
    auto file = engine::FileAccess::open(kPath, engine::FileAccess::Mode::kRead);
    auto back = serializer.deserialize(*file);
    if (!back) state.SkipWithError("the saved game did not read back");
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_KlondikeReadSave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
