// Curve2D baking and sampling, and followers placed along a Path2D.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/scene2d/path_2d.h"
#include "engine/util/tween.h"

namespace engine {
namespace {

// Checks curve baking and the followers that depend on it, from the bottom up. The first tests
// build curves directly and compare baked length, spacing, samples and directions with values
// known from geometry, then edit a curve and feed it bad or degenerate input. The fixture then
// hangs a follower under a path inside a scene tree, where progress is a distance along the baked
// curve that becomes position and rotation. Progress is set directly, by ratio and by a tween that
// advances only as the tree is stepped.
constexpr float kPi = std::numbers::pi_v<float>;
// Handle length that makes a cubic Bezier follow a quarter circle of radius 1.
constexpr float kKappa = 0.5522847f;

Ref<Curve2D> line(Vector2 a, Vector2 b) {
  auto c = make_ref<Curve2D>();
  c->add_point(a);
  c->add_point(b);
  return c;
}

TEST(Curve2DTest, BakedLengthMatchesTheShape) {
  struct Case {
    const char* name;
    Ref<Curve2D> curve;
    float length;
    // Straight shapes allow for rounding only. The quarter circle gets a whole unit, because its
    // expected length is the true arc, pi * 200 / 2 or about 314.16, while the curve is a Bezier
    // approximation measured through baked points.
    float tolerance;
  };
  const float r = 200;
  auto quarter = make_ref<Curve2D>();
  quarter->add_point({r, 0}, {}, {0, r * kKappa});
  quarter->add_point({0, r}, {r * kKappa, 0});
  auto two_segments = line({0, 0}, {300, 0});
  // The corner lies at distance 300, a multiple of the 5 unit spacing checked below, so a baked
  // point falls on it and no pair of neighbours cuts across it.
  two_segments->add_point({300, 400});
  auto odd = line({10, 10}, {10, 10 + 12.5f});  // not a multiple of the interval
  const Case cases[] = {
      {"straight", line({0, 0}, {103, 0}), 103, 1e-3f},
      {"diagonal", line({-30, 40}, {270, 440}), 500, 1e-3f},
      {"odd", odd, 12.5f, 1e-4f},
      {"two segments", two_segments, 700, 1e-3f},
      {"quarter circle", quarter, kPi * r / 2, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve->get_baked_length(), c.length, c.tolerance);
    auto pts = c.curve->get_baked_points();
    ASSERT_GE(pts.size(), 2u);
    EXPECT_EQ(pts.front(), c.curve->get_point_position(0));
    EXPECT_EQ(pts.back(), c.curve->get_point_position(c.curve->get_point_count() - 1));
    // Baked points are one interval apart (the last may be closer).
    for (size_t i = 1; i + 1 < pts.size(); ++i)
      ASSERT_NEAR(pts[i - 1].distance_to(pts[i]), 5.0f, 0.05f) << i;
  }
}

TEST(Curve2DTest, SamplesAreLinearBetweenBakedPointsAndClampedAtTheEnds) {
  auto c = line({0, 0}, {100, 0});
  c->add_point({100, 100});
  EXPECT_EQ(c->sample_baked(-5), Vector2(0, 0));
  EXPECT_EQ(c->sample_baked(1e6f), Vector2(100, 100));
  // 52.5 falls halfway between the baked points at 50 and 55, so it needs interpolation. 150 is
  // past the corner: 100 along the first segment, then 50 down the second.
  EXPECT_TRUE(c->sample_baked(52.5f).is_equal_approx({52.5f, 0}));
  EXPECT_TRUE(c->sample_baked(150).is_equal_approx({100, 50}));
  EXPECT_TRUE(c->sample_baked_direction(20).is_equal_approx({1, 0}));
  EXPECT_TRUE(c->sample_baked_direction(180).is_equal_approx({0, 1}));

  // On a quarter circle the samples stay on the circle.
  auto q = make_ref<Curve2D>();
  q->add_point({100, 0}, {}, {0, 100 * kKappa});
  q->add_point({0, 100}, {100 * kKappa, 0});
  // The 7.3 step is not a multiple of the baking interval, so most samples land on chords between
  // baked points. A chord of 5 on radius 100 dips inside the circle by about 0.03, within the 0.1
  // allowed.
  for (float d = 0; d <= q->get_baked_length(); d += 7.3f)
    ASSERT_NEAR(q->sample_baked(d).length(), 100, 0.1f) << d;
}

TEST(Curve2DTest, EditsRebakeAndBadInputIsRefused) {
  auto c = line({0, 0}, {100, 0});
  EXPECT_FLOAT_EQ(c->get_baked_length(), 100);
  c->set_point_position(1, {0, 40});
  EXPECT_FLOAT_EQ(c->get_baked_length(), 40);
  c->set_bake_interval(20);
  // A length of 40 at interval 20 gives points at 0, 20 and 40.
  EXPECT_EQ(c->get_baked_points().size(), 3u);

  // Capture starts after the valid edits, so the two errors counted below belong to the two
  // refused calls: a zero interval and an index beyond the curve's two points.
  LogCapture log;
  c->set_bake_interval(0);
  c->set_point_position(7, {1, 1});
  EXPECT_FLOAT_EQ(c->get_bake_interval(), 20);
  EXPECT_EQ(log.errors().size(), 2u);

  // Degenerate curves sample safely.
  Curve2D empty;
  EXPECT_EQ(empty.get_baked_length(), 0);
  EXPECT_EQ(empty.sample_baked(10), Vector2());
  EXPECT_EQ(empty.sample_baked_direction(10), Vector2(1, 0));
  Curve2D one;
  one.add_point({5, 6});
  EXPECT_EQ(one.sample_baked(3), Vector2(5, 6));
}

class PathFollowTest : public ::testing::Test {
 protected:
  PathFollowTest() {
    path = tree.get_root()->add_new_child<Path2D>("track");
    path->set_position({1000, 0});  // followers are placed in the path's coordinates
    path->set_curve(line({0, 0}, {0, 100}));
    follower = path->add_new_child<PathFollow2D>("ball");
  }
  SceneTree tree;
  Path2D* path;
  PathFollow2D* follower;
};

TEST_F(PathFollowTest, PastTheEndClampsWithoutLoopAndWrapsWithIt) {
  struct Case {
    bool loop;
    float set;
    float progress;
  };
  const Case cases[] = {
      {false, 130, 100}, {false, -20, 0}, {false, 40, 40},
      {true, 130, 30},   {true, -20, 80}, {true, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loop " << c.loop << " set " << c.set);
    follower->set_loop(c.loop);
    follower->set_progress(c.set);
    EXPECT_NEAR(follower->get_progress(), c.progress, 1e-3f);
    // The global x stays 1000 from the path's own offset, while the curve supplies only y.
    EXPECT_TRUE(follower->get_global_position().is_equal_approx({1000, c.progress}));
    EXPECT_NEAR(follower->get_progress_ratio(), c.progress / 100, 1e-5f);
  }
  // It turns along the curve, unless told not to.
  EXPECT_NEAR(follower->get_rotation(), kPi / 2, 1e-5f);
  follower->set_rotates(false);
  follower->set_rotation(0);
  follower->set_progress_ratio(0.5f);
  EXPECT_EQ(follower->get_rotation(), 0);
  EXPECT_TRUE(follower->get_position().is_equal_approx({0, 50}));
}

TEST_F(PathFollowTest, ATweenedProgressMovesTheNode) {
  follower->create_tween()->tween_property(follower, &PathFollow2D::get_progress,
                                           &PathFollow2D::set_progress, 100.f, 1.0);
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 60);
  // Thirty steps of 1/60 are half of the one second tween, hence 50 of 100. The next forty run
  // past its end.
  EXPECT_NEAR(follower->get_position().y, 50, 0.5f);
  for (int i = 0; i < 40; ++i) tree.step(1.0 / 60);
  // Loop is on, so the end wraps to the start.
  EXPECT_NEAR(follower->get_progress(), 0, 1e-3f);

  // A follower added later is placed as it enters.
  auto late = std::make_unique<PathFollow2D>("late");
  // Progress is set while the node has no parent and so no curve to measure against; the value
  // must survive until add_child.
  late->set_progress(25);
  auto* l = path->add_child(std::move(late));
  EXPECT_TRUE(l->get_position().is_equal_approx({0, 25}));
}

}  // namespace
}  // namespace engine
