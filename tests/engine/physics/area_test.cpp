// Areas: enters and exits from our own overlap pass, per shape, and every way an overlap
// ends (moving away, layers, monitoring off, leaving the tree, being freed).
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Records an area's events as text, calling into every object it is given.
struct Log {
  std::vector<std::string> lines;
  // The lambdas hold this Log's address, so it must stay alive and in place while the area can
  // still emit. Whole-object events pass -1 for both shapes, which keeps the indices out of the
  // text.
  void watch(Area2D* a) {
    a->body_entered.connect([this](CollisionObject2D* b) { add("body+", b, -1, -1); });
    a->body_exited.connect([this](CollisionObject2D* b) { add("body-", b, -1, -1); });
    a->area_entered.connect([this](Area2D* b) { add("area+", b, -1, -1); });
    a->area_exited.connect([this](Area2D* b) { add("area-", b, -1, -1); });
    a->body_shape_entered.connect([this](uint64_t, CollisionObject2D* b, int other, int own) {
      add("bshape+", b, other, own);
    });
    a->body_shape_exited.connect([this](uint64_t, CollisionObject2D* b, int other, int own) {
      add("bshape-", b, other, own);
    });
  }
  // The name follows the event directly, then the other object's shape and the area's own:
  // "bshape+ball 0/1" is the ball's shape 0 in the area's shape 1.
  void add(const char* what, CollisionObject2D* other, int other_shape, int own_shape) {
    // Touches the object: a freed one fails under the address sanitizer.
    std::string s = std::string(what) + other->get_name();
    if (own_shape >= 0) s += " " + std::to_string(other_shape) + "/" + std::to_string(own_shape);
    lines.push_back(s);
  }
  // Leaves the list empty, so each call returns just the events since the last one.
  std::vector<std::string> take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

struct AreaTest : PhysicsTest {
  Log log;
  // The tree outlives the log: end every overlap (and its exits) while the log exists.
  void TearDown() override {
    // queue_free puts the removal off until the step below, so the child list does not change
    // under this loop.
    for (const auto& c : root()->children()) c->queue_free();
    steps(1);
  }
};

TEST_F(AreaTest, AreaOnStaticBodyReportsCharacterEnteringAndLeaving) {
  auto* wall = add<StaticBody2D>({400, 300}, {});
  wall->set_collision_layer(0);
  // The area hangs on the wall at offset zero, so its centre is (400, 300). Radii 40 and 10
  // overlap below a distance of 50: the character starts 200 away, comes to 20 after the first
  // move and is 180 past the centre after the second.
  auto* area = add<Area2D>({0, 0}, {circle(40)}, wall);
  log.watch(area);
  auto* ch = add<CharacterBody2D>({200, 300}, {circle(10)});
  ch->set_name("c");
  steps(1);
  EXPECT_TRUE(log.take().empty());
  ch->move_and_collide({180, 0});
  steps(1);
  EXPECT_EQ(log.take(), (Lines{"body+c", "bshape+c 0/0"}));
  EXPECT_TRUE(area->overlaps_body(ch));
  EXPECT_EQ(area->get_overlapping_bodies(), std::vector<CollisionObject2D*>{ch});
  // Staying inside must not repeat the enter events.
  steps(5);
  EXPECT_TRUE(log.take().empty());
  ch->move_and_collide({200, 0});
  steps(1);
  // Exits mirror enters: the shape pair is reported first, the body last.
  EXPECT_EQ(log.take(), (Lines{"bshape-c 0/0", "body-c"}));
  EXPECT_FALSE(area->overlaps_body(ch));
}

struct Mover : Node2D {
  Vector2 speed;
  void _physics_process(double dt) override { translate(speed * float(dt)); }
};

TEST_F(AreaTest, TwoCodeMovedAreasReportEachOther) {
  auto* pa = root()->add_new_child<Mover>();
  auto* pb = root()->add_new_child<Mover>();
  pa->set_position({100, 100});
  pb->set_position({400, 100});
  // They close at 600 px/s from 300 px apart. The shapes touch at a centre distance of 20, so they
  // meet after about 0.47 s and part some 0.07 s later, well within the two-second limits.
  pa->speed = {300, 0};
  pb->speed = {-300, 0};
  auto* a = add<Area2D>({}, {rect({20, 20})}, pa);
  auto* b = add<Area2D>({}, {circle(10)}, pb);
  a->set_name("a");
  b->set_name("b");
  Log la, lb;
  la.watch(a);
  lb.watch(b);
  bool met = headless.advance_until([&] { return !la.lines.empty(); }, 2);
  ASSERT_TRUE(met);
  EXPECT_EQ(la.take(), (Lines{"area+b"}));
  // The wait watched la alone, so this also shows that both areas report in the same step.
  EXPECT_EQ(lb.take(), (Lines{"area+a"}));
  EXPECT_TRUE(a->overlaps_area(b));
  ASSERT_TRUE(headless.advance_until([&] { return !la.lines.empty(); }, 2));
  EXPECT_EQ(la.take(), (Lines{"area-b"}));
  EXPECT_EQ(lb.take(), (Lines{"area-a"}));
}

TEST_F(AreaTest, TwoShapeAreaReportsWhichShapeTheBallLeft) {
  // With the offsets below, shape 0 covers x 210 to 310 and shape 1 covers 290 to 390. The ball,
  // radius 5, leaves the first once its centre passes 315 and the second past 395.
  auto* area = add<Area2D>({300, 300}, {rect({100, 100}), rect({100, 100})});
  static_cast<Node2D*>(area->get_child(0))->set_position({-40, 0});
  static_cast<Node2D*>(area->get_child(1))->set_position({40, 0});
  log.watch(area);
  auto* ball = add<RigidBody2D>({290, 300}, {circle(5)});  // in both shapes
  ball->set_name("ball");
  ball->set_gravity_scale(0);
  steps(1);
  EXPECT_EQ(log.take(), (Lines{"body+ball", "bshape+ball 0/0", "bshape+ball 0/1"}));
  ball->set_linear_velocity({600, 0});
  ASSERT_TRUE(headless.advance_until([&] { return !log.lines.empty(); }, 1));
  EXPECT_EQ(log.take(), (Lines{"bshape-ball 0/0"}));  // still inside shape 1
  ASSERT_TRUE(headless.advance_until([&] { return !log.lines.empty(); }, 1));
  EXPECT_EQ(log.take(), (Lines{"bshape-ball 0/1", "body-ball"}));
}

TEST_F(AreaTest, EveryWayAnOverlapEndsReportsOneExit) {
  enum End { kLayerZero, kMonitoringOff, kShapeDisabled, kLeaveTree, kFree, kAreaFreed };
  for (End how : {kLayerZero, kMonitoringOff, kShapeDisabled, kLeaveTree, kFree, kAreaFreed}) {
    SCOPED_TRACE(int(how));
    auto* area = add<Area2D>({300, 300}, {circle(50)});
    // This log lives for one pass of the loop, so the area connected to it must be gone before the
    // pass ends. That is why each pass closes with a free and a step.
    Log l;
    l.watch(area);
    auto* body = add<StaticBody2D>({310, 300}, {circle(10)});
    body->set_name("s");
    steps(1);
    ASSERT_EQ(l.take(), (Lines{"body+s", "bshape+s 0/0"}));
    // Keeps the removed body alive until the pass ends, so kLeaveTree tests leaving the tree
    // without being freed.
    std::unique_ptr<Node> detached;
    switch (how) {
      case kLayerZero:
        body->set_collision_layer(0);
        EXPECT_TRUE(l.lines.empty());  // at the next step, not at once
        break;
      case kMonitoringOff:
        area->set_monitoring(false);
        break;
      case kShapeDisabled:
        static_cast<CollisionShape2D*>(body->get_child(0))->set_disabled(true);
        break;
      case kLeaveTree:
        detached = root()->remove_child(body);
        break;
      case kFree:
      case kAreaFreed:
        (how == kFree ? static_cast<Node*>(body) : area)->queue_free();
        break;
    }
    steps(1);
    // The same two lines are expected in every case, even when the area itself is the one freed.
    EXPECT_EQ(l.take(), (Lines{"bshape-s 0/0", "body-s"}));
    steps(2);
    EXPECT_TRUE(l.take().empty());
    // After kAreaFreed the pointer dangles, so the area may be used in the other cases only.
    if (how != kAreaFreed) {
      EXPECT_TRUE(area->get_overlapping_bodies().empty());
      area->queue_free();
    }
    // In kFree the body is already gone and in kLeaveTree detached owns it, so neither may be
    // queued here.
    if (how != kFree && how != kLeaveTree) body->queue_free();
    steps(1);
  }
}

TEST_F(AreaTest, HandlerMayFreeOtherOverlappersDuringReport) {
  auto* area = add<Area2D>({300, 300}, {circle(50)});
  std::vector<StaticBody2D*> bodies;
  for (int i = 0; i < 3; ++i) {
    // The three bodies sit 1 px apart inside the area, so all their enters fall due in the same
    // step.
    bodies.push_back(add<StaticBody2D>({300.0f + i, 300}, {circle(10)}));
    bodies.back()->set_name("b" + std::to_string(i));
  }
  log.watch(area);
  area->body_entered.connect([&](CollisionObject2D* b) {
    // remove_child hands back ownership and reset destroys the body in the middle of the report.
    // From here on bodies[1] dangles and must not be used.
    if (b == bodies[0]) root()->remove_child(bodies[1]).reset();  // freed at once
  });
  steps(1);
  // b1 never entered (its pending enter is dropped), b2 enters normally.
  EXPECT_EQ(log.take(), (Lines{"body+b0", "bshape+b0 0/0", "body+b2", "bshape+b2 0/0"}));
  EXPECT_EQ(area->get_overlapping_bodies().size(), 2u);
}

}  // namespace
}  // namespace physics_test
