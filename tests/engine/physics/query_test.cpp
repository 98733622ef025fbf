// Ray and shape queries: masks, exclusions, bodies and/or areas, result caps.
#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, RayExcludingTwoIdsHitsTheThirdArea) {
  Area2D* areas[3];
  for (int i = 0; i < 3; ++i) areas[i] = add<Area2D>({100.0f + 100 * i, 300}, {circle(20)});
  add<StaticBody2D>({150, 300}, {rect({10, 100})});  // a body in the way, not asked for
  steps(1);
  PhysicsWorld::RayQuery q;
  q.from = {0, 300};
  q.to = {1000, 300};
  q.bodies = false;
  q.areas = true;
  // With the areas at 100 and 200 skipped, the ray first meets the one at 300, radius 20, at x =
  // 280. The normal points back towards the start of the ray.
  q.exclude = {areas[0]->get_rid(), areas[1]->get_rid()};
  auto hit = world()->intersect_ray(q);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, areas[2]);
  EXPECT_EQ(hit->rid, areas[2]->get_rid());
  EXPECT_EQ(hit->shape, 0);
  EXPECT_NEAR(hit->position.x, 280, 0.05);
  EXPECT_NEAR(hit->normal.x, -1, 1e-4);
  // Bodies only: the wall first; a mask that misses everything: nothing.
  q.bodies = true;
  q.areas = false;
  hit = world()->intersect_ray(q);
  ASSERT_TRUE(hit);
  // The left face of the 10 px wide wall centred at 150.
  EXPECT_NEAR(hit->position.x, 145, 0.05);
  q.mask = 2;
  EXPECT_FALSE(world()->intersect_ray(q));
}

TEST_F(QueryTest, ShapeQueryCappedAtTwoReturnsTwoOfThree) {
  // Centres at 300, 305 and 310 all lie within 24 + 10 = 34 px of the query's centre, so only the
  // cap can reduce the count.
  for (int i = 0; i < 3; ++i) add<StaticBody2D>({300.0f + 5 * i, 300}, {circle(10)});
  steps(1);
  PhysicsWorld::ShapeQuery q;
  q.shape = make_ref<CapsuleShape2D>(24, 48);  // height counts the caps: this is a circle
  q.transform = Transform2D::make({300, 300}, 0, {1, 1});
  q.max_results = 2;
  EXPECT_EQ(world()->intersect_shape(q).size(), 2u);
  q.max_results = 10;
  EXPECT_EQ(world()->intersect_shape(q).size(), 3u);
}

TEST_F(QueryTest, CapsuleHeightIncludesBothCaps) {
  struct Case {
    float radius, height;
    Vector2 probe;  // the centre of a circle of radius 5, relative to the capsule
    bool hit;
  };
  // The probe hits when its centre is closer to the capsule than its radius of 5. For {10, 60} the
  // end is at 30, so 34 hits and 36 misses; sideways the limit is 15, between 14 and 16. {22, 22}
  // is 31.1 from the centre of a circle that reaches 29, so it misses where a square corner would
  // hit.
  const Case cases[] = {
      {24, 48, {0, 28}, true},  {24, 48, {0, 30}, false}, {24, 48, {22, 22}, false},
      {10, 60, {0, 34}, true},  {10, 60, {0, 36}, false}, {10, 60, {14, 0}, true},
      {10, 60, {16, 0}, false},
  };
  for (const Case& c : cases) {
    auto* probe = add<StaticBody2D>(Vector2{500, 500} + c.probe, {circle(5)});
    steps(1);
    PhysicsWorld::ShapeQuery q;
    q.shape = make_ref<CapsuleShape2D>(c.radius, c.height);
    q.transform = Transform2D::make({500, 500}, 0, {1, 1});
    EXPECT_EQ(world()->intersect_shape(q).size(), c.hit ? 1u : 0u)
        << c.radius << " " << c.height << " " << c.probe.x << "," << c.probe.y;
    // A probe left behind could be counted in the next case.
    probe->queue_free();
    steps(1);
  }
}

TEST_F(QueryTest, QueriesSeeObjectsMovedSinceTheStep) {
  auto* body = add<StaticBody2D>({100, 100}, {circle(10)});
  steps(1);
  // No step follows, so the query itself must pick up the new position.
  body->set_position({600, 600});
  PhysicsWorld::ShapeQuery q;
  q.shape = circle(5);
  q.transform = Transform2D::make({600, 600}, 0, {1, 1});
  EXPECT_EQ(world()->intersect_shape(q).size(), 1u);
}

TEST(ConvexPiecesTest, SplitsIntoConvexPiecesOfAtMostEightCoveringTheOutline) {
  auto ngon = [](int n) {
    std::vector<Vector2> p;
    for (int i = 0; i < n; ++i)
      p.push_back({100 * std::cos(6.2831853f * i / n), 100 * std::sin(6.2831853f * i / n)});
    return p;
  };
  // Shoelace formula. The absolute value makes the result the same for either winding, which the
  // reversed outline needs.
  auto area = [](const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].cross(p[(i + 1) % p.size()]);
    return std::abs(a) / 2;
  };
  struct Case {
    std::vector<Vector2> outline;
    size_t max_pieces;
  };
  const std::vector<Vector2> l_shape{{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}};
  std::vector<Vector2> reversed(l_shape.rbegin(), l_shape.rend());
  // The hexagon fits in one piece. The 20-gon splits into 18 triangles and a piece of eight points
  // holds six, so three pieces are the least and four are allowed. Each L and the notched square
  // have one inward corner, so two convex pieces are enough.
  const Case cases[] = {
      {ngon(6), 1},
      {ngon(20), 4},
      {l_shape, 2},
      {reversed, 2},
      {{{0, 0}, {50, 40}, {100, 0}, {100, 100}, {0, 100}}, 2},
  };
  for (const Case& c : cases) {
    auto pieces = physics_detail::convex_pieces(c.outline);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), c.max_pieces);
    float total = 0;
    for (const auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      for (size_t i = 0; i < p.size(); ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
        // Checks each run of three points, wrapping round at the end; a right turn gives a
        // negative cross product. The small margin allows for rounding.
        EXPECT_GE((b - a).cross(d - a), -1e-3f);  // counter-clockwise and convex
      }
      total += area(p);
    }
    // A gap between pieces lowers the sum and an overlap raises it.
    EXPECT_NEAR(total, area(c.outline), area(c.outline) * 1e-4f);
  }
  // Points on one line enclose no area, so the result is empty.
  EXPECT_TRUE(physics_detail::convex_pieces({{0, 0}, {10, 0}, {20, 0}}).empty());
}

}  // namespace
}  // namespace physics_test

#include <box2d/box2d.h>

#include <random>
#include <set>

namespace physics_test {
namespace {

// The queries' own grid against the solver's tree, over a world with a huge floor (listed
// apart) and bodies far from the rest (a coarser grid).
TEST_F(QueryTest, GridQueriesAgreeWithTheSolversTree) {
  add<StaticBody2D>({0, 2000}, {rect({40000, 20})});
  add<StaticBody2D>({-6000, -3000}, {circle(30)});
  // The fixed seed repeats the same bodies and rays in each run with the same library.
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(0, 720), y(0, 1280);
  for (int i = 0; i < 60; ++i) add<StaticBody2D>({x(rng), y(rng)}, {circle(12)});
  for (int i = 0; i < 30; ++i) add<StaticBody2D>({x(rng), y(rng)}, {rect({30, 10})});
  steps(1);
  struct Nearest : b2RayCastCallback {
    // Hits have fractions from 0 to 1, so the first one reported always beats 2.
    float best = 2;
    b2Fixture* hit = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float t) override {
      if (t < best) best = t, hit = f;
      // Returning the fraction clips the ray there, so the solver goes on looking only for nearer
      // hits. Fixtures are not reported in order of distance.
      return t;
    }
  };
  const float k = PhysicsWorld::kPixelsPerMetre;
  for (int i = 0; i < 500; ++i) {
    PhysicsWorld::RayQuery q;
    // Gives x from -720 to 1440 and y from -640 to 1920, so rays also start, end and pass outside
    // the field of bodies.
    q.from = {x(rng) * 3 - 720, y(rng) * 2 - 640};
    q.to = {x(rng) * 3 - 720, y(rng) * 2 - 640};
    // Aims one ray at the lone far circle, which the random end points do not reach.
    if (i == 0) q.to = {-6000, -3000};
    Nearest ref;
    // The solver works in metres, so pixels are divided by k. The fraction it reports has no unit
    // and is applied to the pixel end points below.
    world()->solver().RayCast(&ref, {q.from.x / k, q.from.y / k}, {q.to.x / k, q.to.y / k});
    auto hit = world()->intersect_ray(q);
    ASSERT_EQ(hit.has_value(), ref.hit != nullptr) << i;
    if (!hit) continue;
    const Vector2 expected = q.from + (q.to - q.from) * ref.best;
    EXPECT_LT(hit->position.distance_to(expected), 0.01f) << i;
  }
  // Shape queries: each overlapped circle body exactly once.
  std::vector<StaticBody2D*> circles;
  for (auto& c : root()->children())
    if (auto* b = dynamic_cast<StaticBody2D*>(c.get());
        b && dynamic_cast<CircleShape2D*>(
                 static_cast<CollisionShape2D*>(b->get_child(0))->get_shape().get()))
      circles.push_back(b);
  for (int i = 0; i < 200; ++i) {
    const Vector2 at{x(rng), y(rng)};
    PhysicsWorld::ShapeQuery q;
    q.shape = circle(40);
    q.transform = Transform2D::make(at, 0, {1, 1});
    // More than the 92 bodies in this world, so the cap never cuts a result.
    q.max_results = 1000;
    // A multiset keeps duplicates, so a body reported twice counts as 2 and fails. Rectangles may
    // be in it too, but only circles are looked up.
    std::multiset<uint64_t> got;
    for (const auto& h : world()->intersect_shape(q)) got.insert(h.rid);
    for (StaticBody2D* b : circles) {
      const float d = b->get_global_position().distance_to(at);
      const float r = static_cast<CircleShape2D*>(
                          static_cast<CollisionShape2D*>(b->get_child(0))->get_shape().get())
                          ->get_radius();
      // Rounding may decide a near touch either way. For radius 12 the limit is 52, so distances
      // within 0.01 of it are not judged.
      if (std::abs(d - 40 - r) < 0.01f) continue;
      EXPECT_EQ(got.count(b->get_rid()), d < 40 + r ? 1u : 0u) << i;
    }
  }
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// A concave outline collides where it has area and not in its notch; all its pieces carry
// the polygon's shape index.
TEST_F(QueryTest, ConcavePolygonCollidesOnlyWhereItHasArea) {
  // The offset set below puts this circle at (20, 20) in the world, clear of the polygon, which
  // becomes shape 1.
  auto* body = add<StaticBody2D>({100, 100}, {circle(5)});  // shape 0: a circle far away
  static_cast<Node2D*>(body->get_child(0))->set_position({-80, -80});
  body->add_new_child<CollisionPolygon2D>(
      std::vector<Vector2>{{0, 0}, {100, 0}, {100, 30}, {30, 30}, {30, 100}, {0, 100}});  // an L
  std::vector<Vector2> ring;
  // Twelve points are more than the eight a piece may have, so the ring is split but must still
  // report as a single shape 0.
  for (int i = 0; i < 12; ++i)
    ring.push_back({30 * std::cos(6.2831853f * i / 12), 30 * std::sin(6.2831853f * i / 12)});
  auto* round = add<StaticBody2D>({500, 500}, {make_ref<ConvexPolygonShape2D>(ring)});
  steps(1);
  struct Case {
    Vector2 at;
    uint64_t rid;  // 0: nothing
    int shape;
  };
  // In world space the L's arms cover x 100 to 200 by y 100 to 130, and x 100 to 130 by y 100 to
  // 200. (160, 160) lies in the notch, 30 px from both. The ring's top point is at y = 530: the
  // probe of radius 2 reaches it from 527 but not from 535.
  const Case cases[] = {
      {{180, 115}, body->get_rid(), 1},
      {{115, 180}, body->get_rid(), 1},
      {{160, 160}, 0, 0},
      {{20, 20}, body->get_rid(), 0},
      {{500, 500}, round->get_rid(), 0},
      {{500, 527}, round->get_rid(), 0},
      {{500, 535}, 0, 0},
  };
  for (const Case& c : cases) {
    PhysicsWorld::ShapeQuery q;
    q.shape = circle(2);
    q.transform = Transform2D::make(c.at, 0, {1, 1});
    auto hits = world()->intersect_shape(q);
    if (c.rid == 0) {
      EXPECT_TRUE(hits.empty()) << c.at.x << "," << c.at.y;
      continue;
    }
    // One hit even where the probe touches several pieces of the same shape.
    ASSERT_EQ(hits.size(), 1u) << c.at.x << "," << c.at.y;
    EXPECT_EQ(hits[0].rid, c.rid);
    EXPECT_EQ(hits[0].shape, c.shape);
  }
}

}  // namespace
}  // namespace physics_test
