// Tetris per-frame and per-lock work: a lock with its clearing, the snapshot and its saved text
// on wells reached by seeded play; the drop distance the ghost needs after every move; and the
// board node's whole drop (tiles moved, popped and the next piece in) in a headless tree; and
// whole frames of the page, drawn in software, while a piece falls a row every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_app.h"
#include "client/pages/home/g_tetris/g_tetris_page.h"
#include "engine/testing/headless_tree.h"
#include "game/g_tetris/g_tetris_board.h"
#include "game/g_tetris/g_tetris_rules.h"
#include "game/g_tetris/g_tetris_serializer.h"
#include "game/g_tetris/g_tetris_snapshot.h"

namespace app {
namespace {

using R = TetrisRules;

struct Position {
  TetrisWell well;
  R::Piece piece;  // where it lands
};

// The best landing of a piece for a simple player: most rows cleared, then the lowest top;
// ties go to the seeded coin. Every lock of a few games to their ends, so sparse early wells and
// crowded late ones, with their clearings, are all in the mix.
R::Piece choose(const TetrisWell& well, int type, engine::Random& rng) {
  R::Piece best = R::spawn(type);
  int best_score = -1 << 30;
  for (int turns = 0; turns < 4; ++turns)
    for (int shift = -6; shift <= 6; ++shift) {
      R::Piece p = R::spawn(type);
      for (int t = 0; t < turns; ++t) R::rotate(well.grid, p, 1);
      if (!R::can_place(well.grid, R::shifted(R::cells(p), shift, 0))) continue;
      p.x += shift * R::CELL_SIZE;
      p.y += R::drop_distance(well.grid, p) * R::CELL_SIZE;
      TetrisWell w = well;
      const TetrisWell::Lock lock = w.lock(p);
      int top = 0;
      for (const R::Cell& c : R::cells(p)) top = std::max(top, c.row);
      const int score = lock.lost ? -1000 : lock.cleared * 100 - top * 4 + int(rng.below(4));
      if (score > best_score) best_score = score, best = p;
    }
  if (best_score == -1 << 30) best.y += R::drop_distance(well.grid, best) * R::CELL_SIZE;
  return best;
}

std::vector<Position> played_positions() {
  std::vector<Position> out;
  engine::Random rng(48);
  for (int game = 0; game < 6; ++game) {
    TetrisWell well;
    TetrisRandomiser randomiser;
    for (int n = 0; n < 400; ++n) {
      const R::Piece p = choose(well, randomiser.draw(rng), rng);
      out.push_back({well, p});
      if (well.lock(p).lost) break;
    }
  }
  return out;
}

void BM_TetrisLockClearSnapshotSerialize(benchmark::State& state) {
  const auto positions = played_positions();
  size_t i = 0;
  int64_t cleared = 0;
  for (auto _ : state) {
    TetrisWell w = positions[i].well;
    const TetrisWell::Lock lock = w.lock(positions[i].piece);
    cleared += lock.cleared;
    auto snapshot = engine::make_ref<TetrisSnapshot>(w.score, w.grid, 0);
    std::string text = TetrisSerializer::to_text(*snapshot);
    benchmark::DoNotOptimize(text);
    if (++i == positions.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["positions"] = double(positions.size());
  state.counters["rows_per_lock"] = double(cleared) / double(state.iterations());
}
BENCHMARK(BM_TetrisLockClearSnapshotSerialize);

void BM_TetrisGhostDropDistance(benchmark::State& state) {
  const auto positions = played_positions();
  size_t i = 0;
  int type = 0;
  for (auto _ : state) {
    // From the top, the longest fall the ghost ever measures.
    const R::Piece p = R::spawn(type);
    benchmark::DoNotOptimize(R::drop_distance(positions[i].well.grid, p));
    if (++i == positions.size()) i = 0;
    type = (type + 1) % R::TYPE_COUNT;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TetrisGhostDropDistance);

// The board node: one drop and lock per iteration, with the next piece, the tiles of cleared
// rows popping and a frame now and then so popped tiles are freed; a new game after a loss.
void BM_TetrisBoardDrop(benchmark::State& state) {
  engine::testing::HeadlessTree ht;
  auto* board = ht.root()->add_new_child<TetrisBoard>();
  engine::Random rng(7);
  board->set_random(&rng);
  bool lost = false;
  board->lost.connect([&] { lost = true; });
  board->reset();
  int n = 0;
  for (auto _ : state) {
    board->set_piece_position(double(rng.below(10)) * R::CELL_SIZE);
    board->drop_piece();
    if (lost) {
      state.PauseTiming();
      board->reset();
      lost = false;
      state.ResumeTiming();
    }
    if (++n % 16 == 0) ht.advance_frames(1);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TetrisBoardDrop);

// Frames of the whole page at 720 x 1280, drawn: the piece falls one row per frame (the fastest
// speed), so every frame redraws the well, and a drop every 20 frames locks and saves.
void BM_GTetrisPageFrames(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-tetris");
  bench::BenchApp app(true, false);
  auto* page = dynamic_cast<GTetrisPage*>(Page::open_first_page(app.app.tree(), "/home/g_tetris"));
  if (!page) {
    state.SkipWithError("the Tetris page did not open");
    return;
  }
  for (int i = 0; i < 3; ++i) app.driver->step();
  page->_info_overlay->hide();
  page->_tetris_config_overlay->_start_button->press();
  for (int i = 0; i < 240 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  if (page->_game->state() != Game::State::STARTED) {
    state.SkipWithError("the game did not start");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (page->_game->state() != Game::State::STARTED) {
      state.PauseTiming();
      page->_tetris_endgame_overlay->_restart_button->press();
      for (int i = 0; i < 240 && page->_game->state() != Game::State::CONFIGURING; ++i)
        app.driver->step();
      page->_tetris_config_overlay->_start_button->press();
      for (int i = 0; i < 240 && page->_game->state() != Game::State::STARTED; ++i)
        app.driver->step();
      state.ResumeTiming();
    }
    page->_fall_timer->wait_time = 0.001;
    if (++frame % 20 == 0) page->_game->drop_piece();
    app.driver->step();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GTetrisPageFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
