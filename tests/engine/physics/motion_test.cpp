// Code-moved motion: swept casts, the push-out of touching bodies, sliding and floors.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using MotionTest = PhysicsTest;

TEST_F(MotionTest, CircleCastAtBoxStopsAtContactWithFaceNormal) {
  struct Case {
    Vector2 start, motion, normal;
    float stop_axis;  // expected centre coordinate along the motion at the stop
  };
  // Box 100 x 100 centred at (500, 500); the circle has radius 10.
  const Case cases[] = {
      {{200, 500}, {400, 0}, {-1, 0}, 440},
      {{800, 500}, {-400, 0}, {1, 0}, 560},
      {{500, 200}, {0, 400}, {0, -1}, 440},
      {{500, 800}, {0, -400}, {0, 1}, 560},
  };
  add<StaticBody2D>({500, 500}, {rect({100, 100})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.x * 1000 + c.start.y);
    auto* ball = add<CharacterBody2D>(c.start, {circle(10)});
    auto hit = ball->move_and_collide(c.motion);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-3);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-3);
    const Vector2 p = ball->get_global_position();
    const float along = c.motion.x != 0 ? p.x : p.y;
    EXPECT_NEAR(along, c.stop_axis, 1.0);
    // Short of the face, never into it.
    EXPECT_LT((along - c.stop_axis) * (c.motion.x + c.motion.y) / 400, 0.01f);
    EXPECT_NEAR((hit->travel + hit->remainder).x, c.motion.x, 1e-3);
    EXPECT_NEAR((hit->travel + hit->remainder).y, c.motion.y, 1e-3);
    EXPECT_EQ(hit->get_collider()->get_kind(), CollisionObject2D::Kind::kStatic);
    ball->queue_free();
    steps(1);
  }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Two walls 400 px apart; a fast circle bounced back and forth must stay between them.
TEST_F(MotionTest, FastBouncesBetweenWallsNeverTunnel) {
  add<StaticBody2D>({100, 300}, {rect({20, 400})});
  add<StaticBody2D>({500, 300}, {rect({20, 400})});
  auto* ball = add<CharacterBody2D>({300, 300}, {circle(8)});
  Vector2 velocity{3000, 400};
  int bounces = 0;
  for (int frame = 0; frame < 20000 && bounces < 1000; ++frame) {
    Vector2 motion = velocity / 60.0f;
    for (int k = 0; k < 3 && motion.length() > 1e-4f; ++k) {
      auto hit = ball->move_and_collide(motion);
      if (!hit) break;
      ++bounces;
      velocity -= hit->normal * (2 * velocity.dot(hit->normal));
      motion = hit->remainder - hit->normal * (2 * hit->remainder.dot(hit->normal));
    }
    if (ball->get_global_position().y > 480 || ball->get_global_position().y < 120)
      velocity.y = -velocity.y;  // keep it between the walls' ends
    const float x = ball->get_global_position().x;
    ASSERT_GT(x, 110 + 8 - 0.5f) << "after " << bounces;
    ASSERT_LT(x, 490 - 8 + 0.5f) << "after " << bounces;
  }
  EXPECT_GE(bounces, 1000);
}

TEST_F(MotionTest, TouchingBodyMovingIntoWallDoesNotPass) {
  struct Case {
    Ref<Shape2D> mover;
    float gap;  // start distance of the surfaces; negative overlaps
  };
  const Case cases[] = {{circle(10), 0},
                        {circle(10), 0.1f},
                        {circle(10), -2},
                        {rect({20, 20}), 0},
                        {rect({20, 20}), -1}};
  add<StaticBody2D>({500, 300}, {rect({20, 400})});  // left face at x = 490
  for (const Case& c : cases) {
    auto* body = add<CharacterBody2D>({490 - 10 - c.gap, 300}, {c.mover});
    for (int i = 0; i < 30; ++i) {
      body->move_and_collide({5, 0});
      ASSERT_LE(body->get_global_position().x, 480.5f) << "gap " << c.gap << " move " << i;
    }
    body->queue_free();
    steps(1);
  }
}

struct Walker : CharacterBody2D {
  std::vector<float> ys;
  std::vector<bool> floors;
  float speed = 300;
  void _physics_process(double dt) override {
    velocity.x = speed;
    velocity.y += float(PhysicsWorld::kGravity * dt);
    move_and_slide();
    ys.push_back(get_global_position().y);
    floors.push_back(is_on_floor());
  }
};

TEST_F(MotionTest, SlidingAlongFloorStaysOnFloorEveryStep) {
  // A floor of several boxes whose seams the body crosses.
  for (int i = 0; i < 8; ++i) add<StaticBody2D>({100.0f + i * 200, 500}, {rect({200, 40})});
  auto* w = add<Walker>({50, 470}, {rect({30, 40})});  // bottom at 490, 10 px above the floor
  steps(30);
  w->ys.clear();
  w->floors.clear();
  steps(200);
  ASSERT_EQ(w->floors.size(), 200u);
  for (size_t i = 0; i < w->floors.size(); ++i) {
    EXPECT_TRUE(w->floors[i]) << "step " << i;
    EXPECT_NEAR(w->ys[i], 460, 1.0) << "step " << i;
  }
  const auto [lo, hi] = std::minmax_element(w->ys.begin(), w->ys.end());
  EXPECT_LT(*hi - *lo, 0.5f);
  EXPECT_NEAR(w->velocity.y, 0, 20);
}

// On long floors and far from the origin the swept moves keep their precision, so the body
// keeps its full speed along a floor.
TEST_F(MotionTest, SlidingKeepsItsSpeedOnLongFloorsAndFarFromTheOrigin) {
  struct Case {
    float floor_width, x;
  } cases[] = {{400, 0},  {400, 12000}, {400, 30000}, {600, -60000},
               {1200, 0}, {4000, 0},    {8000, 20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "floor " << c.floor_width << " at " << c.x);
    auto* floor = add<StaticBody2D>({c.x, 500}, {rect({c.floor_width, 40})});
    auto* w = add<Walker>({c.x - 150, 470}, {rect({30, 40})});
    w->speed = 400;
    steps(30);
    const float from = w->get_global_position().x;
    w->floors.clear();
    steps(15);
    EXPECT_NEAR(w->get_global_position().x - from, 400.0f * 15 / 60, 0.5f);
    for (bool on : w->floors) EXPECT_TRUE(on);
    w->queue_free();
    floor->queue_free();
    steps(1);
  }
}

TEST_F(MotionTest, HittingWallZeroesBlockedVelocityAndListsWall) {
  auto* wall = add<StaticBody2D>({400, 300}, {rect({20, 400})});
  auto* body = add<CharacterBody2D>({360, 300}, {circle(10)});
  body->velocity = {1200, 300};
  bool hit = false;
  for (int i = 0; i < 10 && !hit; ++i) hit = body->move_and_slide();
  ASSERT_TRUE(hit);
  EXPECT_TRUE(body->is_on_wall());
  EXPECT_FALSE(body->is_on_floor());
  EXPECT_NEAR(body->velocity.x, 0, 1e-3);
  EXPECT_NEAR(body->velocity.y, 300, 1e-3);
  ASSERT_EQ(body->get_slide_collision_count(), 1);
  EXPECT_EQ(body->get_slide_collision(0).get_collider(), wall);
  EXPECT_LE(body->get_global_position().x, 380.5f);
}

}  // namespace
}  // namespace physics_test
