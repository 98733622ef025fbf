// Zuma: the pure chain step over 150 balls in four segments (one reversing, one standing, one
// pushing a shot into place, the feeding tail), and one whole board frame: a spiral track of
// about 100 balls, four balls in flight testing what they overlap, and the aim ray; and the page's
// autosave of such a chain.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "game/g_zuma/g_zuma_ball.h"
#include "game/g_zuma/g_zuma_board.h"
#include "game/g_zuma/g_zuma_chain.h"
#include "game/g_zuma/g_zuma_serializer.h"
#include "game/g_zuma/g_zuma_shooter.h"
#include "game/g_zuma/g_zuma_snapshot.h"

namespace app {
namespace {

using engine::Vector2;

class LongLine : public ZumaCurve {
 public:
  float length() const override { return 1e7f; }
  Vector2 position(float d) const override { return {d, 0}; }
  Vector2 direction(float) const override { return {1, 0}; }
};

ZumaChain::Saved chain_of_150() {
  ZumaChain::Saved saved;
  engine::Random rng(3);
  // Fronts far enough apart that nothing merges during a run of frames.
  const double heads[] = {40000, 30000, 20000, 48 * 37};
  for (int s = 0; s < 4; ++s) {
    saved.head_ratios.push_back(heads[s] / 1e7);
    std::vector<int>& colors = saved.colors.emplace_back();
    for (int i = 0; i < 38; ++i) colors.push_back(int(rng.below(4)));
  }
  saved.colors.back().pop_back();
  saved.colors.back().pop_back();  // 150 in all
  return saved;
}

void BM_ZumaChainStep150(benchmark::State& state) {
  LongLine line;
  engine::Random rng(9);
  ZumaChain chain;
  chain.set_curve(&line);
  chain.set_random(&rng);
  chain.move_speed = 50;
  const ZumaChain::Saved saved = chain_of_150();
  auto setup = [&] {
    chain.reload(0, saved);
    chain.snakes()[1]->kind = ZumaSnake::Kind::REVERSE;
    // A shot of a colour that matches neither neighbour, being pushed in.
    ZumaSnake* idle = chain.snakes()[2];
    const int ref = idle->balls[10];
    chain.insert(ref, 9, {chain.ball(ref).progress + 10, 0});
  };
  setup();
  int frames = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(chain.step(1.0f / 60));
    if (++frames == 2) {
      // The shot has been packed: start over so every frame pushes or reverses.
      state.PauseTiming();
      setup();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["balls"] = double(chain.ball_count());
}
BENCHMARK(BM_ZumaChainStep150);

// A spiral into the centre, about 5000 px long, inside the design rect.
engine::Ref<ZumaMap> spiral_map() {
  auto map = engine::make_ref<ZumaMap>();
  map->id = 1;
  map->starting_balls = 100;
  map->shooter_position = {0, 0};
  map->curve = engine::make_ref<engine::Curve2D>();
  for (int i = 0; i <= 64; ++i) {
    const float a = float(i) / 64 * 4 * float(M_PI) * 2;
    const float r = 340 - float(i) * 3.6f;
    map->curve->add_point({r * std::cos(a), r * std::sin(a) * 1.6f});
  }
  return map;
}

void BM_ZumaBoardFrame(benchmark::State& state) {
  engine::SceneTree tree;
  engine::Viewport viewport(tree);
  auto* world = tree.get_root()->add_new_child<engine::Node2D>("World");
  world->set_position({360, 640});
  auto* board = world->add_new_child<ZumaBoard>();
  auto* shooter = world->add_new_child<ZumaShooter>();
  engine::Random rng(4);
  board->set_shooter(shooter, &rng);
  shooter->line_disabled = false;
  const engine::Ref<ZumaMap> map = spiral_map();
  auto setup = [&] {
    ZumaChain::Saved saved;
    saved.head_ratios = {0.9};
    saved.colors.emplace_back();
    for (int i = 0; i < 100; ++i) saved.colors.back().push_back(int(rng.below(4)));
    board->reload(nullptr, map);
    board->chain().reload(0, saved);
    board->set_move_speed(40);
  };
  setup();
  // Four balls in flight that stay in the middle, overlapping only each other.
  shooter->reset_async().detach();
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);
  shooter->shoot_speed = 0;
  for (int i = 0; i < 4; ++i) {
    shooter->shoot();
    for (int f = 0; f < 12; ++f) tree.step(1.0 / 60);
  }
  shooter->set_line_visible(true);
  int frames = 0;
  for (auto _ : state) {
    tree.step(1.0 / 60);
    if (++frames == 600) {
      state.PauseTiming();
      setup();
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.counters["balls"] = double(board->chain().ball_count());
  state.counters["in_flight"] = double(shooter->balls_in_flight().size());
}
BENCHMARK(BM_ZumaBoardFrame)->Unit(benchmark::kMicrosecond);

// The page's once-a-second autosave on the main thread: the snapshot of a 100-ball chain in three
// segments and its text (the file itself is written by the background writer).
void BM_ZumaAutosave(benchmark::State& state) {
  engine::SceneTree tree;
  engine::Viewport viewport(tree);
  auto* world = tree.get_root()->add_new_child<engine::Node2D>("World");
  auto* board = world->add_new_child<ZumaBoard>();
  auto* shooter = world->add_new_child<ZumaShooter>();
  engine::Random rng(5);
  board->set_shooter(shooter, &rng);
  board->reload(nullptr, spiral_map());
  ZumaChain::Saved saved;
  saved.head_ratios = {0.9, 0.6, 0.3};
  for (int s = 0; s < 3; ++s) {
    saved.colors.emplace_back();
    for (int i = 0; i < 33 + (s == 0); ++i) saved.colors.back().push_back(int(rng.below(4)));
  }
  board->chain().reload(120, saved);
  size_t bytes = 0;
  for (auto _ : state) {
    const engine::Ref<ZumaSnapshot> snapshot = board->create_snapshot(false, 0);
    const std::string text = ZumaSerializer::to_text(*snapshot);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_ZumaAutosave)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
