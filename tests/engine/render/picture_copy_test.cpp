// A copy of part of one picture into another puts exactly that part's pixels, in the same
// place and the same way up, into the other, and leaves the rest of it alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/render_device.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kW = 96, kH = 80;

// Every pixel different (and translucent in places), so a copy from a wrong row shows.
Image pattern(int seed) {
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      img.set_pixel(
          x, y,
          Color(float((x * 7 + seed) % 256) / 255.0f, float((y * 3 + seed) % 256) / 255.0f,
                float((x * y) % 256) / 255.0f, (x + y) % 3 ? 1.0f : 0.5f));
  return img;
}

class PictureCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = offscreen_device(kW, kH);
    if (!gl) GTEST_SKIP() << "no accelerated renderer";
  }
  // A picture holding `img`, drawn into it unblended.
  SDL_Texture* picture(const Image& img) {
    SDL_Renderer* r = gl->sdl_renderer();
    SDL_Texture* t = SDL_CreateTexture(r, gl->texture_format(), SDL_TEXTUREACCESS_TARGET, kW, kH);
    EXPECT_TRUE(t);
    sources.push_back(Texture::create(Image(img)));
    SDL_SetRenderTarget(r, t);
    gl->begin_frame(Color(0, 0, 0, 0));
    gl->canvas().set_blend_mode(BlendMode::kDisabled);
    gl->canvas().draw_texture(sources.back().get(), {0, 0});
    gl->canvas().flush();
    return t;
  }
  Image read(SDL_Texture* t) {
    SDL_SetRenderTarget(gl->sdl_renderer(), t);
    Image img = gl->screenshot();
    SDL_SetRenderTarget(gl->sdl_renderer(), nullptr);
    return img;
  }

  std::unique_ptr<RenderDevice> gl;
  std::vector<Ref<Texture>> sources;
};

TEST_F(PictureCopyTest, CopiesThePartAndNothingElse) {
  SDL_Texture* from = picture(pattern(0));
  SDL_Texture* to = picture(pattern(101));
  const Image was_from = read(from), was_to = read(to);
  const SDL_Rect parts[] = {{10, 20, 30, 40}, {0, 0, kW, kH}, {kW - 1, kH - 1, 1, 1}};
  for (const SDL_Rect& part : parts) {
    SDL_SetRenderTarget(gl->sdl_renderer(), to);
    if (!gl->copy_between(from, to, part)) GTEST_SKIP() << "no picture copies on this renderer";
    const Image got = read(to);
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool inside =
            x >= part.x && y >= part.y && x < part.x + part.w && y < part.y + part.h;
        const Image& want = inside ? was_from : was_to;
        wrong += std::memcmp(got.pixel_ptr(x, y), want.pixel_ptr(x, y), 4) != 0;
      }
    EXPECT_EQ(wrong, 0) << "part at " << part.x << "," << part.y;
    // Put the target back for the next part.
    SDL_DestroyTexture(to);
    to = picture(pattern(101));
  }
  SDL_DestroyTexture(from);
  SDL_DestroyTexture(to);
}

TEST_F(PictureCopyTest, DrawingGoesOnWhereItWasAfterACopy) {
  // The renderer's own state (target, clip, blending) is as it was: a clipped fill after the
  // copy lands in the target within the clip.
  SDL_Texture* from = picture(pattern(0));
  SDL_Texture* to = picture(pattern(101));
  SDL_Renderer* r = gl->sdl_renderer();
  SDL_SetRenderTarget(r, to);
  const SDL_Rect clip{4, 4, 8, 8};
  SDL_RenderSetClipRect(r, &clip);
  if (!gl->copy_between(from, to, SDL_Rect{0, 0, kW, kH})) GTEST_SKIP() << "no picture copies";
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 255, 0, 0, 255);
  SDL_RenderFillRect(r, nullptr);
  SDL_RenderSetClipRect(r, nullptr);
  const Image got = read(to), want = read(from);
  for (const auto& [x, y, red] :
       {std::tuple{5, 5, true}, {11, 11, true}, {12, 12, false}, {3, 3, false}, {50, 60, false}}) {
    const uint8_t* p = got.pixel_ptr(x, y);
    if (red)
      EXPECT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 0 && p[3] == 255) << x << "," << y;
    else
      EXPECT_EQ(std::memcmp(p, want.pixel_ptr(x, y), 4), 0) << x << "," << y;
  }
  SDL_DestroyTexture(from);
  SDL_DestroyTexture(to);
}

}  // namespace
}  // namespace engine
