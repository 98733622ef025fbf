// A device that says its frame is kept starts each frame with the pixels of the one it showed
// last: a drawer then draws only what changed onto it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/canvas.h"
#include "engine/render/render_device.h"
#include "engine/render/render_fixture.h"

namespace engine {
namespace {

constexpr int kW = 64, kH = 48;

TEST(KeptFrameTest, AKeptFrameHoldsTheLastFrameShown) {
  std::unique_ptr<RenderDevice> devices[] = {RenderDevice::create_software(kW, kH),
                                             offscreen_device(kW, kH)};
  ASSERT_NE(devices[0], nullptr);
  EXPECT_TRUE(devices[0]->keeps_frame());
  for (auto& dev : devices) {
    if (!dev || !dev->keeps_frame()) continue;
    SCOPED_TRACE(dev->renderer_name());
    // Two frames of their own, the second not cleared: it must show the first under its rect.
    dev->begin_frame(Color(0.2f, 0.4f, 0.6f));
    dev->canvas().draw_rect({{8, 8}, {20, 16}}, Color(1, 1, 0));
    dev->end_frame();
    const Image first = dev->screenshot();
    dev->begin_frame(colors::kBlack, false);
    dev->canvas().draw_rect({{40, 30}, {10, 10}}, Color(1, 0, 1));
    dev->end_frame();
    const Image second = dev->screenshot();
    ASSERT_EQ(second.get_width(), kW);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool drawn = x >= 40 && x < 50 && y >= 30 && y < 40;
        const Color want = drawn ? Color(1, 0, 1) : first.get_pixel(x, y);
        ASSERT_EQ(second.get_pixel(x, y).to_html(true), want.to_html(true)) << x << "," << y;
      }
    dev->forget_kept_frame();
    EXPECT_FALSE(dev->keeps_frame());
  }
}

}  // namespace
}  // namespace engine
