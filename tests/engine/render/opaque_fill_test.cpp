// On GL, shapes of full alpha are drawn without blending where that is worth it: the pixels
// must be those of the blended drawing (the draw caches off), over a picture and over
// transparency, in whatever order opaque and translucent shapes come.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/render_device.h"
#include "engine/render/render_fixture.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Side in pixels of the device, the pattern and the cleared target alike, so the pattern covers
// the whole frame and one pair of loops compares every pixel.
constexpr int kSize = 256;

// Every pixel different, half of them translucent.
Image pattern() {
  // 7 and 13 are odd, so modulo 256 each column gets its own red and each row its own green. Alpha
  // is a checkerboard: (0,0) gets 0.4 and (1,0) gets 1.
  Image img(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      img.set_pixel(x, y,
                    Color(float((x * 7) % 256) / 255.0f, float((y * 13) % 256) / 255.0f,
                          float((x * y) % 256) / 255.0f, (x + y) % 2 ? 1.0f : 0.4f));
  return img;
}

using Scene = std::function<void(Canvas&)>;
// One scene and the name it gets in the test's full name, so names must be unique and hold only
// letters, digits or underscores.
struct FillCase {
  const char* name;
  Scene draw;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.name;
}

const Color kOpaque(0.8f, 0.3f, 0.1f, 1);
const Color kGlass(0.1f, 0.6f, 0.9f, 0.5f);

// Corners are evenly spaced from the point right of the centre, turning from +x towards +y.
// ngon({128, 128}, 100, 24) starts at (228, 128) and steps 15 degrees; the first corner is not
// repeated at the end.
std::vector<Vector2> ngon(Vector2 c, float r, int n) {
  std::vector<Vector2> p;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * float(i) / float(n);
    p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return p;
}

const FillCase kCases[] = {
    {"RectOffTheGrid",
     [](Canvas& c) { c.draw_rect(Rect2(10.3f, 20.6f, 180.4f, 150.2f), kOpaque); }},
    {"FeatheredShape",
     [](Canvas& c) {
       c.fill_convex(ngon({128, 128}, 90.5f, 40), kOpaque, 1);
     }},
    {"RoundedBoxWithBorder",
     [](Canvas& c) {
       StyleBoxFlat box;
       box.set_bg_color(kOpaque);
       box.set_corner_radius_all(24);
       box.set_border_width_all(3);
       box.set_border_color(Color(0.2f, 0.9f, 0.2f, 1));
       c.draw_style_box(box, Rect2(12.5f, 30, 220, 170));
     }},
    {"TranslucentOverOpaque",
     [](Canvas& c) {
       // The circle spans 40 to 200 and so lies within the rectangle. Drawing the opaque shape
       // after its turn would hide the glass.
       c.draw_rect(Rect2(0, 0, 200, 200), kOpaque);
       c.draw_circle({120, 120}, 80, kGlass);
     }},
    {"OpaqueOverTranslucent",
     [](Canvas& c) {
       // Opaque shapes sit between two translucent ones that overlap them, so moving them to
       // either end of the order changes pixels.
       c.draw_circle({120, 120}, 80, kGlass);
       c.draw_rect(Rect2(40, 40, 150, 150), kOpaque);
       c.draw_rect(Rect2(60, 60, 20, 20), kOpaque);  // too small to draw on its own
       c.draw_rect(Rect2(100, 10, 150, 150), kGlass);
     }},
    {"FadedByTheModulate",
     [](Canvas& c) {
       // The modulate brings the alpha of 1 down to 0.6, so opacity has to be judged after it is
       // applied, not from the colour passed in.
       c.set_modulate(Color(1, 1, 1, 0.6f));
       c.draw_rect(Rect2(10, 10, 200, 200), kOpaque);
     }},
    {"Clipped",
     [](Canvas& c) {
       // The clip ends at x = 130.5, between pixels, and cuts the polygon on all four sides: the
       // polygon spans 28 to 228 both ways.
       c.clip_rect(Rect2(30, 30, 100.5f, 160));
       c.fill_convex(ngon({128, 128}, 100, 24), kOpaque, 1);
     }},
};

// The parameter pairs a scene with a flag: true draws it onto transparency, false over the
// pattern.
class OpaqueFillTest : public ::testing::TestWithParam<std::tuple<FillCase, bool>> {
 protected:
  void SetUp() override {
    gl = offscreen_device(kSize, kSize);
    if (!gl) GTEST_SKIP() << "no accelerated renderer";
    under = Texture::create(pattern());
    ASSERT_TRUE(under);
  }
  // The switch is a free function whose setting outlives the device, so it is put back on for
  // later tests. This also runs after a skipped SetUp, when `gl` is null, and so must not use the
  // device.
  void TearDown() override { set_draw_cache_enabled(true); }

  // The scene over the pattern, or over transparency in a picture of its own.
  Image draw(bool caching) {
    set_draw_cache_enabled(caching);
    SDL_Renderer* r = gl->sdl_renderer();
    const bool onto_clear = std::get<1>(GetParam());
    gl->begin_frame(Color(0, 0, 0, 0));
    SDL_Texture* target = nullptr;
    if (onto_clear) {
      target = SDL_CreateTexture(r, gl->texture_format(), SDL_TEXTUREACCESS_TARGET, kSize, kSize);
      EXPECT_TRUE(target && SDL_SetRenderTarget(r, target) == 0);
      // A new target texture has undefined contents, and SDL_RenderClear fills with the current
      // draw colour, so that is set to fully transparent first.
      SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
      SDL_RenderClear(r);
      gl->canvas().begin();
    } else {
      gl->canvas().draw_texture(under.get(), {0, 0});
    }
    {
      Canvas::Scope scope(gl->canvas());
      std::get<0>(GetParam()).draw(gl->canvas());
    }
    // Read before the target is reset below, while the picture drawn into is still the current
    // one.
    Image img = gl->screenshot();
    if (target) {
      SDL_SetRenderTarget(r, nullptr);
      SDL_DestroyTexture(target);
    }
    gl->end_frame();
    return img;
  }

  // Declared before `under`, so it is destroyed after the texture.
  std::unique_ptr<RenderDevice> gl;
  Ref<Texture> under;
};

TEST_P(OpaqueFillTest, LooksAsTheBlendedDrawing) {
  const Image blended = draw(false);
  const Image fast = draw(true);
  ASSERT_EQ(fast.get_size(), blended.get_size());
  int differ = 0, drawn = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // All four bytes must match exactly, alpha included; there is no tolerance for rounding.
      differ += std::memcmp(fast.pixel_ptr(x, y), blended.pixel_ptr(x, y), 4) != 0;
      drawn += blended.pixel_ptr(x, y)[3] != 0;
    }
  EXPECT_EQ(differ, 0);
  // Two blank images would also agree, so onto transparency this count shows that the scene left
  // pixels behind.
  EXPECT_GT(drawn, 1000);  // the scene did draw
}

INSTANTIATE_TEST_SUITE_P(Shapes, OpaqueFillTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "OntoTransparency" : "OverAPicture");
                         });

}  // namespace
}  // namespace engine
