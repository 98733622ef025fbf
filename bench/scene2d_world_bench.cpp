// The world kit's per-frame costs: sampling a track curve (a ball game samples every ball every
// frame) and testing on-screen notifiers under a moving camera.
#include <benchmark/benchmark.h>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/curve_2d.h"
#include "engine/scene2d/viewport.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"

namespace engine {
namespace {

// 100,000 samples (position and direction, as a follower takes them) along a winding track.
void BM_CurveSamples100k(benchmark::State& state) {
  Curve2D curve;
  for (int i = 0; i < 20; ++i)
    curve.add_point({float(i % 5) * 150, float(i / 5) * 300}, {-60, 20}, {60, -20});
  const float length = curve.get_baked_length();
  float sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100000; ++i) {
      const float d = float(i) * 0.37f;
      const float offset = d - length * std::floor(d / length);
      const Transform2D at = curve.sample_baked_with_rotation(offset);
      sum += at.origin.x + at.x.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["baked_points"] = double(curve.get_baked_points().size());
}
BENCHMARK(BM_CurveSamples100k)->Unit(benchmark::kMillisecond);

// One frame of a tree holding 500 notifiers spread over a level while the camera pans.
void BM_Notifiers500MovingCamera(benchmark::State& state) {
  SceneTree tree;
  Viewport viewport(tree, {720, 1280});
  int events = 0;
  for (int i = 0; i < 500; ++i) {
    auto* n = tree.get_root()->add_new_child<VisibleOnScreenNotifier2D>("notifier");
    n->set_position({float(i % 25) * 120, float(i / 25) * 140});
    n->screen_entered.connect([&] { ++events; });
    n->screen_exited.connect([&] { ++events; });
  }
  auto* camera = tree.get_root()->add_new_child<Camera2D>("camera");
  float x = 0;
  for (auto _ : state) {
    x = x > 3000 ? 0 : x + 10;
    camera->set_position({x, 1400});
    tree.step(1.0 / 60);
  }
  state.counters["events_per_frame"] =
      benchmark::Counter(double(events) / double(state.iterations()));
}
BENCHMARK(BM_Notifiers500MovingCamera)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
