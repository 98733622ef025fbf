// Parallax layers: motion scale and offset against the camera, mirroring that covers the view
// however far the camera goes, and tinting.
#include <gtest/gtest.h>

#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/parallax.h"
#include "engine/scene2d/scene_fixture.h"

namespace engine::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGrey{0.3f, 0.3f, 0.3f, 1};  // the viewport's clear colour

class ParallaxTest : public SceneFixture {
 protected:
  ParallaxTest() {
    bg = add<ParallaxBackground>(root());
    layer = add<ParallaxLayer>(bg, "hills");
    // One period: red with a blue band at its start.
    box(layer, "tile", {{0, 0}, {kPeriod, 1280}}, kRed);
    box(layer, "band", {{0, 0}, {20, 1280}}, kBlue);
    cam = add<Camera2D>(root(), "camera");
    cam->set_position({360, 640});  // the view of no camera
  }
  static constexpr float kPeriod = 200;
  // The screen x of the band's first copy at or after x = 0.
  int band_x() {
    for (int x = 0; x < 720; x += 4)
      if (near_color(at({float(x) + 2, 600}), kBlue)) return x;
    return -1;
  }
  ParallaxBackground* bg;
  ParallaxLayer* layer;
  Camera2D* cam;
};

TEST_F(ParallaxTest, MirroringCoversTheViewAfterLongTravel) {
  layer->set_mirroring({kPeriod, 0});
  struct Case {
    float travel;
    float motion;
  };
  const Case cases[] = {{0, 1},
                        {10 * kPeriod + 60, 1},
                        {-10 * kPeriod - 60, 1},
                        {10 * kPeriod + 60, 0.5f},
                        {123456, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "travel " << c.travel << " motion " << c.motion);
    layer->set_motion_scale({c.motion, 1});
    cam->set_position({360 + c.travel, 640});
    frame();
    shot = {};
    for (float x = 2; x < 720; x += 8) {
      const Color got = at({x, 600});
      ASSERT_TRUE(near_color(got, kRed) || near_color(got, kBlue)) << "seam at " << x;
    }
    EXPECT_TRUE(near_color(at({718, 1278}), kRed) || near_color(at({718, 1278}), kBlue));
    // The band moves against the camera at the motion scale, modulo the period.
    const float shift = -c.travel * c.motion;
    const float want = std::fmod(std::fmod(shift, kPeriod) + kPeriod, kPeriod);
    EXPECT_NEAR(band_x(), want, 4.5f);
  }
}

TEST_F(ParallaxTest, MotionScaleOffsetAndTint) {
  layer->set_motion_scale({0, 0});
  layer->set_motion_offset({500, 0});
  cam->set_position({5000, 640});
  frame();
  EXPECT_TRUE(near_color(fresh({510, 600}), kBlue)) << "a still layer ignores the camera";
  EXPECT_TRUE(near_color(at({300, 600}), kGrey)) << "no mirroring: one copy";

  // Without a camera the background's own scroll offset moves it.
  root()->remove_child(cam);
  layer->set_motion_scale({0.5f, 1});
  layer->set_motion_offset({});
  bg->set_scroll_offset({-400, 0});
  frame();
  EXPECT_TRUE(near_color(fresh({210, 600}), kGrey));
  layer->set_mirroring({kPeriod, 0});
  layer->set_modulate({1, 1, 1, 0.5f});
  frame();
  // -200 wraps to 0; copies and the first period share the tint.
  const Color half_red = kGrey.lerp(kRed, 0.5f);
  EXPECT_TRUE(near_color(fresh({100, 600}), half_red));
  EXPECT_TRUE(near_color(at({500, 600}), half_red));
  EXPECT_TRUE(near_color(at({410, 600}), half_red.lerp(kBlue, 0.5f)))
      << "the band over the tinted tile";
}

}  // namespace
}  // namespace engine::testing
