// A static bottom layer is kept as one picture; one that changes frame after frame (a colour
// drag recolours the backdrop) is drawn straight into the frame until it stands still again.
// Either way every frame is, to the bit, the frame drawn with no picture at all.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/draw_cache.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

class StaticLayerTest : public RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped()) return;
    auto* layer = add<CanvasLayer>(root(), "backdrop", -1);
    layer->set_static(true);
    box(layer, "fill", {0, 0, 720, 1280}, Color(0.3f, 0.3f, 0.35f));
    glow = box(layer, "glow", {0, 640, 400, 640}, Color(0.2f, 0.6f, 0.9f, 0.5f));
    box(layer, "spot", {480, 80, 160, 160}, Color(0.9f, 0.8f, 0.2f, 0.7f));
    top = box(root(), "top", {80, 200, 200, 120}, Color(0.9f, 0.2f, 0.2f));
    frame();
  }
  void TearDown() override { set_draw_cache_enabled(true); }
  // The frame last drawn against the same frame drawn with no picture kept.
  void expect_uncached(const char* what) {
    const Image cached = dev()->screenshot();
    set_draw_cache_enabled(false);
    const Image uncached = drawer.capture();
    set_draw_cache_enabled(true);
    EXPECT_TRUE(cached.data() == uncached.data()) << what;
  }

  Box* glow = nullptr;
  Box* top = nullptr;
};

TEST_P(StaticLayerTest, ABackdropRecolouredEveryFrameSkipsItsPictureUntilItStandsStill) {
  const Color shades[] = {Color(0.8f, 0.3f, 0.5f, 0.5f), Color(0.6f, 0.4f, 0.5f, 0.5f),
                          Color(0.4f, 0.5f, 0.5f, 0.5f)};
  for (const Color& c : shades) {
    glow->color = c;
    glow->queue_redraw();
    frame();
  }
  EXPECT_EQ(drawer.get_stats().layer_redraws, 0) << "drawn into the frame, not its picture";
  expect_uncached("the backdrop recoloured three frames running");

  top->set_position({120, 240});
  frame();
  EXPECT_EQ(drawer.get_stats().layer_redraws, 1) << "standing still, it has its picture again";
  // (An accelerated renderer first draws a whole frame into its picture of the frame.)
  for (float y : {280.f, 320.f}) {
    top->set_position({160, y});
    frame();
  }
  EXPECT_GT(drawer.get_stats().areas, 0) << "a small change over it is redrawn in areas";
  EXPECT_EQ(drawer.get_stats().layer_redraws, 0);
  expect_uncached("the top box moved over the backdrop's picture");

  // One change alone is drawn into the picture as before.
  glow->color = shades[0];
  glow->queue_redraw();
  frame();
  EXPECT_EQ(drawer.get_stats().layer_redraws, 1);
  expect_uncached("the backdrop recoloured once");
}

INSTANTIATE_TEST_SUITE_P(Renderers, StaticLayerTest, ALL_RENDERERS);

}  // namespace
}  // namespace engine::testing
