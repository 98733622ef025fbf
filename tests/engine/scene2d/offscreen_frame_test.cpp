// Offscreen, the drawer keeps its frame in a picture and leaves it there: whoever reads the
// device reads that frame, and once the drawer goes the frame is on the device's own one.
#include <gtest/gtest.h>

#include <memory>

#include "tests/engine/scene2d/scene_fixture.h"

namespace engine::testing {
namespace {

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1}, kBlue{0.1f, 0.2f, 0.9f, 1};

class OffscreenFrameTest : public RendererFixture {};

TEST_P(OffscreenFrameTest, TheLastFrameIsReadAndHandedBackWhenTheDrawerGoes) {
  if (IsSkipped()) return;
  drawer.set_enabled(false);
  auto own = std::make_unique<CanvasDrawer>(tree, viewport, gl.get());
  add<Box>(root(), "back", Vector2(720, 1280), kBlue);
  Box* tile = box(root(), "tile", {{100, 100}, {200, 200}}, kRed);
  frame();
  for (float y : {300.f, 450.f, 600.f}) {
    tile->set_position({300, y});
    frame();
  }
  EXPECT_GT(own->get_stats().areas, 0) << "a partial frame, drawn into the kept one";
  const Image kept = gl->screenshot();
  EXPECT_TRUE(near_color(kept.get_pixel(100, 175), kRed));  // design (400, 700)
  EXPECT_TRUE(near_color(kept.get_pixel(40, 40), kBlue));   // where the tile was
  own.reset();
  EXPECT_TRUE(gl->screenshot().data() == kept.data());
}

INSTANTIATE_TEST_SUITE_P(Renderers, OffscreenFrameTest, ::testing::Values(true),
                         [](const auto&) { return "OffscreenGl"; });

}  // namespace
}  // namespace engine::testing
