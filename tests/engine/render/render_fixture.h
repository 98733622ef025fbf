#pragma once
// A software frame to draw into and read back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/canvas.h"
#include "engine/render/render_device.h"

namespace engine {

// An offscreen accelerated renderer; null where there is none, and under the address sanitizer
// (the software GL driver keeps allocations to the end, which the leak check reports).
inline std::unique_ptr<RenderDevice> offscreen_device(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
  return nullptr;
#else
  return RenderDevice::create_offscreen(width, height);
#endif
}

class SoftwareFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    device = RenderDevice::create_software(kWidth, kHeight);
    ASSERT_NE(device, nullptr);
    device->begin_frame(colors::kBlack);
  }
  Canvas& canvas() { return device->canvas(); }
  // Ends the frame and reads it back.
  Image shot() {
    device->end_frame();
    return device->screenshot();
  }
  static bool near(const uint8_t* p, int r, int g, int b, int tol = 8) {
    return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
  }

  static constexpr int kWidth = 128, kHeight = 128;
  std::unique_ptr<RenderDevice> device;
};

}  // namespace engine
