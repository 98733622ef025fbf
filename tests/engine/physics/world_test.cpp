// The world in the tree's loop: time scale, pause, and its life with its objects.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using WorldTest = PhysicsTest;

TEST_F(WorldTest, TimeScaleTwoFallsInOneSecondAsFarAsTwoSecondsAtOne) {
  // Each call drops a fresh ball and frees it again; queue_free takes effect with the step after
  // it, so the first ball is gone before the second run begins.
  auto fall = [&](double scale, double seconds) {
    tree().set_time_scale(scale);
    auto* ball = add<RigidBody2D>({300, 0}, {circle(5)});
    const float y0 = ball->get_global_position().y;
    headless.advance_seconds(seconds);
    const float d = ball->get_global_position().y - y0;
    ball->queue_free();
    steps(1);
    return d;
  };
  const float slow = fall(1.0, 2.0);
  const float fast = fall(2.0, 1.0);
  // Were nothing to fall, both distances would be 0 and the comparison below would pass by itself;
  // this bound rules that out.
  EXPECT_GT(slow, 1500);
  EXPECT_NEAR(fast, slow, slow * 0.02f);
}

TEST_F(WorldTest, NothingStepsWhilePaused) {
  auto* ball = add<RigidBody2D>({300, 100}, {circle(5)});
  auto* area = add<Area2D>({300, 300}, {circle(20)});
  int entered = 0;
  area->body_entered.connect([&](CollisionObject2D*) { ++entered; });
  steps(2);
  tree().set_paused(true);
  const Vector2 at = ball->get_global_position();
  ball->set_global_position({300, 300});  // placed into the area while paused
  // Sixty paused steps must neither pull the ball down nor report the overlap. The first step
  // after the pause does both.
  steps(60);
  EXPECT_EQ(ball->get_global_position(), (Vector2{300, 300}));
  EXPECT_EQ(entered, 0);
  tree().set_paused(false);
  steps(1);
  EXPECT_EQ(entered, 1);
  EXPECT_NE(ball->get_global_position(), at);
}

TEST_F(WorldTest, WorldLivesWhileTheTreeHasCollisionObjects) {
  EXPECT_EQ(world(), nullptr);
  auto* body = add<StaticBody2D>({}, {circle(5)});
  EXPECT_NE(world(), nullptr);
  body->queue_free();
  // The free is deferred, so the world goes with this step, not with queue_free itself. A body
  // added later brings a world back.
  steps(1);
  EXPECT_EQ(world(), nullptr);
  add<StaticBody2D>({}, {circle(5)});
  steps(1);
  EXPECT_NE(world(), nullptr);
}

}  // namespace
}  // namespace physics_test
