// Handing a frame's drawing to the driver part way through changes none of its pixels: what the
// canvas batched goes first, and the clip, blend and target the drawing goes on with hold.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>

#include "engine/render/canvas.h"
#include "engine/render/render_device.h"
#include "engine/render/render_fixture.h"

namespace engine {
namespace {

constexpr int kW = 96, kH = 80;

// Translucent rects under a clip, into a picture, then the picture copied to the screen, with
// `between` run after each step.
Image draw(RenderDevice& gl, const std::function<void()>& between) {
  SDL_Renderer* r = gl.sdl_renderer();
  SDL_Texture* t = SDL_CreateTexture(r, gl.texture_format(), SDL_TEXTUREACCESS_TARGET, kW, kH);
  EXPECT_TRUE(t);
  gl.begin_frame(Color(0.1f, 0.2f, 0.3f));
  SDL_SetRenderTarget(r, t);
  Canvas& c = gl.canvas();
  c.begin();
  c.draw_rect(Rect2(0, 0, kW, kH), Color(0.9f, 0.9f, 0.9f));
  between();
  c.push();
  c.clip_rect(Rect2(10, 5, 60, 50));
  for (int i = 0; i < 4; ++i) {
    c.draw_rect(Rect2(float(8 * i), float(6 * i), 40, 30),
                Color(0.8f, 0.2f * float(i), 0.1f, 0.5f));
    between();
  }
  c.set_blend_mode(BlendMode::kAdd);
  c.draw_circle(Vector2(40, 30), 20, Color(0.1f, 0.3f, 0.6f, 0.7f));
  between();
  c.pop();
  c.flush();
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderCopy(r, t, nullptr, nullptr);
  between();
  c.draw_rect(Rect2(50, 40, 30, 30), Color(0, 0.5f, 0, 0.5f));
  Image shot = gl.screenshot();
  SDL_DestroyTexture(t);
  return shot;
}

TEST(SubmitTest, SubmittingMidFrameChangesNoPixel) {
  std::unique_ptr<RenderDevice> gl = offscreen_device(kW, kH);
  if (!gl) GTEST_SKIP() << "no accelerated renderer";
  const Image plain = draw(*gl, [] {});
  const Image submitted = draw(*gl, [&] { gl->submit(); });
  ASSERT_EQ(plain.get_width(), submitted.get_width());
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      wrong += std::memcmp(plain.pixel_ptr(x, y), submitted.pixel_ptr(x, y), 4) != 0;
  EXPECT_EQ(wrong, 0);
  // The frame held more than the clear colour (the drawing was not lost on both sides).
  EXPECT_NE(std::memcmp(plain.pixel_ptr(20, 20), plain.pixel_ptr(90, 2), 4), 0);
}

}  // namespace
}  // namespace engine
