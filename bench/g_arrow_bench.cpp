// The Arrow model on the main loop: generating a tiling (with its solvability check) for the
// game's three grid sizes and a larger one, and the worst solvability check, a 12 x 20 puzzle
// with a deadlocked pair that runs the search to its node bound. Generation reports its median
// and slowest run over many seeds, and the most attempts any seed took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_app.h"
#include "client/pages/home/g_arrow/g_arrow_page.h"
#include "client/pages/templates/page.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/util/random.h"
#include "game/g_arrow/arrow_generator.h"
#include "game/g_arrow/arrow_piece.h"
#include "game/g_arrow/arrow_solver.h"

namespace app {
namespace {

using Cell = ArrowPuzzle::Cell;

void BM_ArrowGenerate(benchmark::State& state) {
  const int columns = int(state.range(0));
  const int rows = int(state.range(1));
  engine::Random order(3);
  std::vector<double> ms;
  int most_attempts = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    ArrowGenerator::Stats stats;
    const auto t0 = std::chrono::steady_clock::now();
    ArrowPuzzle p = ArrowGenerator::generate(columns, rows, seed++, &order, &stats);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(p);
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    most_attempts = std::max(most_attempts, stats.attempts);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["max_ms"] = ms.back();
  state.counters["max_attempts"] = most_attempts;
}
BENCHMARK(BM_ArrowGenerate)
    ->Args({8, 14})
    ->Args({10, 17})
    ->Args({12, 20})
    ->Args({16, 20})
    ->Unit(benchmark::kMicrosecond);

// A generated 12 x 20 tiling whose two top-left cells become a pair facing each other: no order
// removes them, and the search tries orders of the rest until its bound.
ArrowPuzzle deadlocked_puzzle() {
  ArrowPuzzle base = ArrowGenerator::generate(12, 20, 5);
  std::vector<ArrowPuzzle::PiecePtr> pieces;
  auto in_pair = [](Cell c) { return c.y == 0 && c.x < 2; };
  for (const auto& p : base.pieces()) {
    if (std::none_of(p->path.begin(), p->path.end(), in_pair)) {
      pieces.push_back(p);
      continue;
    }
    for (Cell c : p->path)
      if (!in_pair(c))
        pieces.push_back(std::make_shared<ArrowPieceData>(std::vector{c}, Cell{0, -1}));
  }
  pieces.push_back(std::make_shared<ArrowPieceData>(std::vector{Cell{0, 0}}, Cell{1, 0}));
  pieces.push_back(std::make_shared<ArrowPieceData>(std::vector{Cell{1, 0}}, Cell{-1, 0}));
  return ArrowPuzzle(12, 20, std::move(pieces));
}

void BM_ArrowIsSolvableDeadlocked(benchmark::State& state) {
  const ArrowPuzzle puzzle = deadlocked_puzzle();
  int nodes = 0;
  for (auto _ : state) {
    const ArrowSolver::Result r = ArrowSolver::search(puzzle);
    benchmark::DoNotOptimize(r);
    nodes = r.nodes;
  }
  state.counters["nodes"] = nodes;
  state.counters["pieces"] = double(puzzle.pieces().size());
}
BENCHMARK(BM_ArrowIsSolvableDeadlocked)->Unit(benchmark::kMillisecond);

// Frames of a hard game on the page at 720 x 1280: the clock changes every frame, so every
// frame is drawn; the unchanged pieces come from one kept picture. With tap_every a free piece is
// tapped every that many frames, so slides run in most of them. Software renderer (gl 0) and
// SDL's offscreen GL one (gl 1; software where GL does not start).
void BM_ArrowHardPageFrames(benchmark::State& state) {
  bench::use_fresh_user_dir("zelq-bench-arrow");
  bench::BenchApp app(true, state.range(0) != 0);
  Page::open_first_page(app.driver->tree(), "/home/g_arrow");
  app.settle_on("/home/g_arrow");
  auto* page = dynamic_cast<GArrowPage*>(app.page());
  if (!page) {
    state.SkipWithError("the Arrow page did not open");
    return;
  }
  page->_info_overlay->hide();
  page->_arrow_config_overlay->_difficulty_slider->set_difficulty(Difficulty::HARD);
  page->_arrow_config_overlay->_start_button->press();
  for (int i = 0; i < 180 && page->_game->state() != Game::State::STARTED; ++i) app.driver->step();
  for (int i = 0; i < 60; ++i) app.driver->step();
  int frame = 0;
  bench::time_frames(state, *app.driver, [&] {
    if (state.range(1) > 0 && frame++ % state.range(1) == 0)
      if (ArrowPuzzle* puzzle = page->_board->puzzle())
        if (ArrowPieceData* free = ArrowSolver::find_safe_piece(*puzzle))
          if (ArrowPiece* c = page->_board->piece_control(puzzle->index_of(*free))) {
            const engine::Rect2 r = c->head_rect();
            app.driver->injector().tap(
                c->get_global_transform_with_canvas().xform(r.position + r.size * 0.5f));
          }
  });
}
BENCHMARK(BM_ArrowHardPageFrames)
    ->ArgsProduct({{0, 1}, {0, 20}})
    ->ArgNames({"gl", "tap_every"})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace app
