// Rigid and animatable bodies: contacts with shape indices, carrying, impulses, freezing and
// the layer/mask pairing rule.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;

// Moves the platform from node code at 200 px/s, upwards because y grows downwards. The platform
// must be set before the next step, as it is used without a null check.
struct Lift : Node {
  AnimatableBody2D* platform = nullptr;
  float speed = 200;
  void _physics_process(double dt) override {
    platform->set_position(platform->get_position() + Vector2{0, -speed * float(dt)});
  }
};

TEST_F(BodyTest, RisingAnimatableCarriesRestingBallAndNamesTouchedShape) {
  auto* platform = add<AnimatableBody2D>({0, 800}, {});
  // Shape i is centred at x = 20 * i + 10, so the boxes form one flat surface from 0 to 400.
  for (int i = 0; i < 20; ++i) {
    auto* s = platform->add_new_child<CollisionShape2D>(rect({20, 20}));
    s->set_position({float(i) * 20 + 10, 0});
  }
  // x is 150, the middle of box 7, which spans 140 to 160. The ball falls 10 px onto the top face
  // at 790 and rests with its centre at 780.
  auto* ball = add<RigidBody2D>({7 * 20 + 10, 770}, {circle(10)});
  ball->set_contact_monitor(true);
  std::vector<int> touched;
  ball->body_shape_entered.connect(
      [&](uint64_t rid, CollisionObject2D* other, int other_shape, int own_shape) {
        EXPECT_EQ(other, platform);
        EXPECT_EQ(rid, platform->get_rid());
        EXPECT_EQ(own_shape, 0);
        touched.push_back(other_shape);
      });
  steps(60);  // settle
  ASSERT_FALSE(touched.empty());
  // Only the first touch is pinned to box 7; later contacts with its neighbours would not fail the
  // test.
  EXPECT_EQ(touched.front(), 7);
  EXPECT_NEAR(ball->get_global_position().y, 780, 1.5);

  auto* lift = root()->add_new_child<Lift>();
  lift->platform = platform;
  steps(60);
  EXPECT_NEAR(platform->get_global_position().y, 600, 5);
  // Still resting on it: carried, neither left behind nor thrown. (The node moved by code
  // after the step leads the place the step carried the ball to by one step.)
  const float lead = 200.0f / 60;
  // At rest the centres are 20 px apart, ball radius plus half a box. One step of lead is 3.3 px,
  // so the expected difference is about -16.7.
  EXPECT_NEAR(ball->get_global_position().y - platform->get_global_position().y, -20 + lead, 2);
  EXPECT_NEAR(ball->get_linear_velocity().y, -200, 20);
  EXPECT_EQ(ball->get_colliding_bodies(), std::vector<CollisionObject2D*>{platform});
}

TEST_F(BodyTest, ImpulseAndGravityScaleGiveExpectedApex) {
  struct Case {
    float mass, gravity_scale, impulse;
  };
  // The step's integration undershoots the continuous apex by about g * dt / v0.
  const Case cases[] = {{1, 1, 1200}, {2, 0.5f, 1200}, {0.5f, 2, 1000}};
  for (const Case& c : cases) {
    auto* ball = add<RigidBody2D>({300, 1000}, {circle(10)});
    ball->set_mass(c.mass);
    ball->set_gravity_scale(c.gravity_scale);
    // One step of free fall first, so the impulse meets a ball already moving down. With mass 2,
    // an impulse of 1200 adds 600 px/s upwards, and v0 is 600 less the falling speed.
    steps(1);
    const float y0 = ball->get_global_position().y;
    const float falling = ball->get_linear_velocity().y;
    ball->apply_central_impulse({0, -c.impulse});
    const float v0 = -ball->get_linear_velocity().y;
    EXPECT_NEAR(v0, c.impulse / c.mass - falling, 0.5f);
    float apex = y0;
    for (int i = 0; i < 240; ++i) {
      steps(1);
      // y grows downwards, so the smallest value is the highest point.
      apex = std::min(apex, ball->get_global_position().y);
    }
    // Height of a throw, v0 squared over twice the gravity. Mass has no part in it beyond its
    // effect on v0.
    const float expected = v0 * v0 / (2 * PhysicsWorld::kGravity * c.gravity_scale);
    EXPECT_NEAR(y0 - apex, expected, expected * 0.02f) << c.mass << " " << c.gravity_scale;
    ball->queue_free();
    steps(1);
  }
}

TEST_F(BodyTest, FrozenBallIgnoresImpulseAndGravity) {
  auto* ball = add<RigidBody2D>({300, 300}, {circle(10)});
  ball->set_freeze(true);
  steps(2);
  ball->apply_central_impulse({500, -500});
  steps(30);
  // Compared exactly: a frozen body must not drift even by a rounding error.
  EXPECT_EQ(ball->get_global_position(), (Vector2{300, 300}));
  EXPECT_EQ(ball->get_linear_velocity(), Vector2{});
  // Code still places it; unfrozen it falls.
  ball->set_global_position({100, 100});
  steps(1);
  // The step must keep the place set by code and not put the ball back at 300.
  EXPECT_EQ(ball->get_global_position(), (Vector2{100, 100}));
  ball->set_freeze(false);
  steps(10);
  EXPECT_GT(ball->get_global_position().y, 101);
}

TEST_F(BodyTest, PairCollidesWhenEitherMaskMeetsOtherLayer) {
  struct Case {
    uint32_t ball_layer, ball_mask, floor_layer, floor_mask;
    bool collides;
  };
  // A pair collides if either side's mask shares a bit with the other's layer. In {1, 0, 0, 1} the
  // floor's mask meets the ball's layer, and one side is enough. In {2, 2, 1, 1} each matches only
  // itself, so the ball falls through.
  const Case cases[] = {
      {1, 1, 1, 1, true},  {1, 0, 0, 1, true},  {0, 1, 1, 0, true},
      {2, 2, 1, 1, false}, {1, 2, 4, 8, false}, {0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    auto* floor = add<StaticBody2D>({300, 500}, {rect({400, 20})});
    floor->set_collision_layer(c.floor_layer);
    floor->set_collision_mask(c.floor_mask);
    auto* ball = add<RigidBody2D>({300, 450}, {circle(10)});
    ball->set_collision_layer(c.ball_layer);
    ball->set_collision_mask(c.ball_mask);
    steps(60);
    // The floor's top is at 490, so a ball held by it stays near 480, while one that passes is far
    // below after 60 steps.
    EXPECT_EQ(ball->get_global_position().y < 490, c.collides)
        << c.ball_layer << c.ball_mask << c.floor_layer << c.floor_mask;
    ball->queue_free();
    floor->queue_free();
    steps(1);
  }
}

TEST_F(BodyTest, StaticBodyMovedByCodeTakesItsNewPlace) {
  auto* floor = add<StaticBody2D>({300, 500}, {rect({400, 20})});
  auto* ball = add<RigidBody2D>({300, 450}, {circle(10)});
  steps(60);
  EXPECT_NEAR(ball->get_global_position().y, 480, 1.5);
  // The ball has come to rest, so it must notice that its support is gone and fall again, to 700 -
  // 10 - 10 = 680.
  floor->set_position({300, 700});
  steps(60);
  EXPECT_NEAR(ball->get_global_position().y, 680, 1.5);
}

}  // namespace
}  // namespace physics_test
