// Time as games see it: timers under pause and time scale, repeating timers that keep their
// overshoot, and the cap on fixed steps after a hitch.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// The frames (1-based) on which `fired` became true, over `frames` steps of `delta`.
template <typename F>
std::vector<int> frames_fired(SceneTree& tree, int frames, double delta, F&& fired_count) {
  std::vector<int> out;
  int seen = 0;
  for (int i = 1; i <= frames; ++i) {
    tree.step(delta);
    for (int n = fired_count(); seen < n; ++seen) out.push_back(i);
  }
  return out;
}

TEST(TimerPromisesTest, ATreeTimerThatDoesNotRunWhilePausedKeepsItsTimeWhilePaused) {
  SceneTree tree;
  int fired = 0;
  tree.create_timer(0.1, /*process_always=*/false)->timeout.connect([&] { ++fired; });
  tree.step(kFrame);  // 1/60 s gone
  tree.set_paused(true);
  for (int i = 0; i < 30; ++i) tree.step(kFrame);
  EXPECT_EQ(fired, 0);
  tree.set_paused(false);
  // 5/60 s are left: it fires on the fifth frame after the pause, not at once.
  EXPECT_EQ(frames_fired(tree, 10, kFrame, [&] { return fired; }), (std::vector<int>{5}));
}

TEST(TimerPromisesTest, ATreeTimerThatRunsAlwaysCountsDownWhilePaused) {
  SceneTree tree;
  int fired = 0;
  tree.create_timer(0.1)->timeout.connect([&] { ++fired; });
  tree.set_paused(true);
  EXPECT_EQ(frames_fired(tree, 10, kFrame, [&] { return fired; }), (std::vector<int>{6}));
}

TEST(TimerPromisesTest, ARepeatingTimerKeepsItsOvershoot) {
  SceneTree tree;
  auto* t = tree.get_root()->add_child(std::make_unique<Timer>(0.25, /*one_shot=*/false));
  int fired = 0;
  t->timeout.connect([&] { ++fired; });
  t->start();
  EXPECT_EQ(frames_fired(tree, 10, 0.1, [&] { return fired; }), (std::vector<int>{3, 5, 8, 10}));
}

TEST(TimerPromisesTest, APausedTimerNodeStopsCountingDown) {
  SceneTree tree;
  auto* t = tree.get_root()->add_child(std::make_unique<Timer>(0.5));
  int fired = 0;
  t->timeout.connect([&] { ++fired; });
  t->start();
  for (int i = 0; i < 3; ++i) tree.step(0.1);
  t->set_paused(true);
  for (int i = 0; i < 10; ++i) tree.step(0.1);
  EXPECT_EQ(fired, 0);
  EXPECT_NEAR(t->get_time_left(), 0.2, 1e-9);
  t->set_paused(false);
  EXPECT_EQ(frames_fired(tree, 4, 0.1, [&] { return fired; }), (std::vector<int>{2}));
}

TEST(TimerPromisesTest, ATimerIgnoringTheTimeScaleRunsOnRealTime) {
  SceneTree tree;
  tree.set_time_scale(0.5);
  uint64_t real = 0, scaled = 0;
  tree.create_timer(0.5, true, false, /*ignore_time_scale=*/true)->timeout.connect([&] {
    real = tree.get_frame();
  });
  tree.create_timer(0.5)->timeout.connect([&] { scaled = tree.get_frame(); });
  for (int i = 0; i < 70; ++i) tree.step(kFrame);
  EXPECT_EQ(real, 30u);
  EXPECT_EQ(scaled, 60u);
}

TEST(TimerPromisesTest, AfterAHitchTheTreeRunsTheCappedStepsAndDropsTheRest) {
  SceneTree tree;
  int steps = 0;
  tree.physics_frame.connect([&] { ++steps; });
  tree.step(1.0);
  EXPECT_EQ(steps, tree.max_physics_steps_per_frame);
  EXPECT_EQ(steps, 8);
  for (int frame = 0; frame < 5; ++frame) {
    steps = 0;
    tree.step(kFrame);
    EXPECT_EQ(steps, 1) << "frame " << frame << " after the hitch";
  }
}

}  // namespace
}  // namespace engine
