// Color Switch: one fixed step (a frame at 60 Hz) of a column with three shipped levels live —
// spinners turning, path followers advancing by their speed curves, and the ball thrown up and
// down through the lowest level's sensors, its overlaps found by the physics world. No drawing.
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"
#include "game/g_color_switch/cs_level_generator.h"
#include "game/g_color_switch/cs_player.h"

namespace app {
namespace {

void BM_ColorSwitchPhysicsStep(benchmark::State& state) {
  engine::SceneTree tree;
  auto* column = tree.get_root()->add_new_child<CsLevelGenerator>();
  column->set_levels(CsLevelGenerator::load_levels(CsLevelGenerator::LEVEL_DIR));
  if (column->get_levels().empty()) {
    state.SkipWithError("no shipped levels");
    return;
  }
  // Every level kind live: one of each in turn, three at a time.
  std::vector<CsLevelData> all = column->get_levels();
  column->set_levels({all.begin(), all.begin() + std::min<size_t>(3, all.size())});
  column->reset();
  column->set_levels(all);
  auto* ball = tree.get_root()->add_new_child<CsPlayer>();
  int touches = 0;
  column->sensor_triggered.connect(ball, [&touches] { ++touches; });
  CsLevel* lowest = column->get_live_levels().front();
  const float bottom = lowest->get_position().y + lowest->get_height() / 2;
  ball->set_position({0, bottom});
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);
  for (auto _ : state) {
    if (ball->get_position().y > bottom) ball->jump();
    tree.step(1.0 / 60);
  }
  state.counters["sensors"] = double(lowest->get_sensors().size());
  state.counters["touches"] = double(touches);
}
BENCHMARK(BM_ColorSwitchPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app
