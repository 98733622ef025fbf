// Gradient, Curve and Material: the data resources drawing code samples.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/curve.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"

namespace engine {
namespace {

// Compares each channel, alpha included, within 0.0001: room for float rounding, yet far below one
// 8-bit step of about 0.0039.
bool color_near(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f &&
         std::abs(a.b - b.b) < 1e-4f && std::abs(a.a - b.a) < 1e-4f;
}

TEST(GradientTest, SamplesLinearlyBetweenSortedStops) {
  // The stops come unsorted, and each colour must travel with its offset: red to 0, green to 0.5,
  // blue to 1.
  Gradient g({1.0f, 0.0f, 0.5f}, {Color(0, 0, 1), Color(1, 0, 0), Color(0, 1, 0)});
  ASSERT_EQ(g.get_point_count(), 3);
  EXPECT_EQ(g.get_offsets(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
  struct Case {
    float at;
    Color expect;
  } cases[] = {{-1, Color(1, 0, 0)},   {0, Color(1, 0, 0)},           {0.25f, Color(0.5f, 0.5f, 0)},
               {0.5f, Color(0, 1, 0)}, {0.75f, Color(0, 0.5f, 0.5f)}, {1, Color(0, 0, 1)},
               {2, Color(0, 0, 1)}};
  // Positions outside 0 to 1 take the end stops' colours. 0.25 is halfway from red to green, hence
  // (0.5, 0.5, 0).
  for (const Case& c : cases) EXPECT_TRUE(color_near(g.sample(c.at), c.expect)) << c.at;
  g.set_interpolation_mode(Gradient::Interpolation::kConstant);
  // Constant mode holds the stop on the left: 0.7 gives the green of 0.5, where linear mode would
  // give (0, 0.6, 0.4).
  EXPECT_TRUE(color_near(g.sample(0.7f), Color(0, 1, 0)));
}

TEST(GradientTest, EditingKeepsOrderAndRejectsBadIndices) {
  Gradient g;  // black to white
  EXPECT_TRUE(color_near(g.sample(0.5f), Color(0.5f, 0.5f, 0.5f)));
  // Lands between the two default stops as index 1, which pushes white to index 2.
  g.add_point(0.25f, Color(1, 0, 0));
  EXPECT_EQ(g.get_offset(1), 0.25f);
  g.set_color(0, Color(0, 1, 0));  // recolouring stops, as palettes do
  g.set_color(1, Color(0, 0, 1));
  g.set_color(2, Color(1, 1, 0));
  EXPECT_TRUE(color_near(g.sample(0), Color(0, 1, 0)));
  // Green goes from index 0 to 1 and blue drops to 0, so an index held from before an offset
  // change may name another stop.
  g.set_offset(0, 0.9f);  // moves to the middle of the order
  EXPECT_EQ(g.get_offsets(), (std::vector<float>{0.25f, 0.9f, 1.0f}));
  EXPECT_TRUE(color_near(g.get_color(1), Color(0, 1, 0)));
  // With three stops the valid indices are 0 to 2, so 7, -1 and 3 each log one error, and the
  // getter falls back to black.
  LogCapture log;
  g.set_color(7, colors::kWhite);
  g.remove_point(-1);
  EXPECT_EQ(g.get_color(3), colors::kBlack);
  EXPECT_EQ(log.errors().size(), 3u);
  Gradient empty({}, {});
  EXPECT_EQ(empty.sample(0.5f), colors::kTransparent);
}

TEST(CurveTest, HermiteSegmentsFollowTheTangents) {
  Curve flat;  // zero tangents: smoothstep between the points
  flat.add_point({0, 0});
  flat.add_point({1, 1});
  EXPECT_FLOAT_EQ(flat.sample(0.5f), 0.5f);
  // Smoothstep is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(flat.sample(0.25f), 0.15625f, 1e-5f);
  EXPECT_FLOAT_EQ(flat.sample(-3), 0);
  EXPECT_FLOAT_EQ(flat.sample(3), 1);

  Curve line;  // slope-1 tangents: a straight line
  // The two numbers are the left and right tangents; only those facing the segment, both 1, shape
  // it. The points are 2 apart, so the tangents must be scaled by that width for the line to stay
  // straight.
  line.add_point({0, 0}, 0, 1);
  line.add_point({2, 2}, 1, 0);
  for (float x : {0.3f, 1.0f, 1.7f}) EXPECT_NEAR(line.sample(x), x, 1e-5f);

  Curve linear;  // linear modes follow their neighbours whatever happens to them
  linear.add_point({0, 1}, 0, 0, Curve::TangentMode::kLinear, Curve::TangentMode::kLinear);
  linear.add_point({1, 0}, 0, 0, Curve::TangentMode::kLinear, Curve::TangentMode::kLinear);
  // Raising the end from 0 to 3 turns the slope from -1 to 2, so the middle is 1 + 0.5 * 2 = 2.
  linear.set_point_value(1, 3);
  EXPECT_NEAR(linear.sample(0.5f), 2, 1e-5f);
}

TEST(CurveTest, PointsStaySortedAndBakedSamplesMatch) {
  Curve c;
  EXPECT_EQ(c.sample(0.5f), 0);
  EXPECT_EQ(c.add_point({1, 0}), 0);
  // add_point returns the index after sorting: offset 0 goes ahead of the point at 1, so it is 0
  // again.
  EXPECT_EQ(c.add_point({0, 1}), 0);
  EXPECT_EQ(c.add_point({0.5f, 0.2f}, -1, -1), 1);
  // Moving offset 0 to 0.75 passes the point at 0.5, and the new index, 1, is returned.
  EXPECT_EQ(c.set_point_offset(0, 0.75f), 1);
  EXPECT_EQ(c.get_point_position(0), Vector2(0.5f, 0.2f));
  for (float x = 0.5f; x <= 1.0f; x += 0.05f)
    EXPECT_NEAR(c.sample_baked(x), c.sample(x), 2e-3f) << x;
  // The loop above has already read baked values, so a table kept from before this edit would
  // still give 0 at the end.
  c.set_point_value(2, 5);  // edits reach the baked table
  EXPECT_NEAR(c.sample_baked(1.0f), 5, 1e-5f);
  LogCapture log;
  c.remove_point(9);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(CurveTest, DomainIsKeptApartFromThePoints) {
  Curve c;
  EXPECT_FLOAT_EQ(c.get_min_domain(), 0);
  EXPECT_FLOAT_EQ(c.get_max_domain(), 1);
  // The domain is set wider than the points, which end at 1.0, and adding them must not pull it
  // in.
  c.set_min_domain(0.5f);
  c.set_max_domain(1.2f);
  c.add_point({0.5f, 0});
  c.add_point({1.0f, 1});
  EXPECT_FLOAT_EQ(c.get_min_domain(), 0.5f);
  EXPECT_FLOAT_EQ(c.get_max_domain(), 1.2f);
  EXPECT_FLOAT_EQ(c.sample_baked(1.1f), 1);  // past the last point, inside the domain
}

TEST(MaterialTest, NamedParametersReadBackTyped) {
  Material m;
  EXPECT_FALSE(m.has_shader_parameter("lod"));
  // A missing name is no error: numbers read as 0 and the raw value is an empty variant.
  EXPECT_EQ(m.get_float("lod"), 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(m.get_shader_parameter("lod")));
  uint64_t v0 = m.get_version();
  m.set_shader_parameter("ratio", 0.5);
  m.set_shader_parameter("lod", 2);
  m.set_shader_parameter("on", true);
  m.set_shader_parameter("tint", ShaderParam(Color(1, 0, 0)));
  m.set_shader_parameter("ratio", 0.75);  // replaces
  EXPECT_EQ(m.get_parameters().size(), 4u);
  EXPECT_DOUBLE_EQ(m.get_float("ratio"), 0.75);
  EXPECT_DOUBLE_EQ(m.get_float("lod"), 2);
  EXPECT_DOUBLE_EQ(m.get_float("on"), 1);
  // A parameter of another type gives the caller's fallback and is not converted, as with the
  // vector read below.
  EXPECT_DOUBLE_EQ(m.get_float("tint", -1), -1);  // not a number
  EXPECT_EQ(m.get_color("tint"), Color(1, 0, 0));
  EXPECT_EQ(m.get_vector2("tint", {3, 4}), Vector2(3, 4));
  // Five sets made four entries: replacing a value raises the version too, while the reads in
  // between do not.
  EXPECT_EQ(m.get_version(), v0 + 5);
}

}  // namespace
}  // namespace engine
