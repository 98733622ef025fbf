// What the software renderer puts on screen for filled shapes and turned sprites, pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/render_fixture.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using RasterTest = SoftwareFrame;

// Half-transparent white over black: a pixel filled once reads 128, twice about 191.
constexpr Color kHalfWhite(1, 1, 1, 0.5f);

// A half-transparent fill makes overdraw visible. The shape is cut into strips, and a pixel
// claimed by two of them blends twice and reads about 191 instead of 128, while a pixel missed by
// all of them stays 0.
TEST_F(RasterTest, FilledCirclesCoverEachInsidePixelExactlyOnce) {
  // Radii whose outlines have mirror-image chords (their strips form axis-aligned rectangles).
  struct Case {
    float radius;
    Vector2 center;
    bool antialiased;
  } cases[] = {{16, {64.58f, 64.02f}, false}, {24, {64.14f, 64.66f}, false},
               {44, {64.54f, 64.26f}, false}, {9, {64.59f, 64.71f}, true},
               {23, {64.77f, 64.13f}, true},  {45, {64.31f, 64.39f}, true},
               {30, {64.5f, 64.5f}, true}};
  for (const Case& c : cases) {
    device->begin_frame(colors::kBlack);
    canvas().draw_circle(c.center, c.radius, kHalfWhite, true, -1, c.antialiased);
    Image img = shot();
    int wrong_inside = 0, doubled = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int v = img.pixel_ptr(x, y)[0];
        // Overdraw is counted over the whole frame, rim included, because no single fill can go
        // above 128. The margin of 4 allows for rounding in the blend.
        doubled += v > 132;
        Vector2 d = Vector2{x + 0.5f, y + 0.5f} - c.center;
        // The software renderer puts vertices on whole pixels; a feathered rim is a pixel wide.
        const float inset = c.antialiased ? 2.0f : 1.5f;
        // Pixels near the rim may be partly covered, so an exact 128 is asked for just within the
        // inset: for radius 16 without antialiasing, pixel centres closer than 14.5 to the middle.
        if (d.length() < c.radius - inset) wrong_inside += std::abs(v - 128) > 4;
      }
    EXPECT_EQ(wrong_inside, 0) << "radius " << c.radius << " aa " << c.antialiased;
    EXPECT_EQ(doubled, 0) << "radius " << c.radius << " aa " << c.antialiased;
  }
}

// The fill is half-transparent and the border opaque white, which tells the faults apart: a gap
// shows as less than 124, and fill drawn twice shows as about 191.
TEST_F(RasterTest, RoundedBoxesHaveNoSeamsInsideOrAtTheirBorder) {
  struct Case {
    Rect2 rect;
    float radius, border;
    bool antialiased;
  } cases[] = {{Rect2(10.5f, 20.2f, 100, 80), 20, 0, false},
               {Rect2(8.3f, 8.7f, 110, 60), 12, 0, true},
               {Rect2(12, 30, 96, 70), 24, 3, true},
               {Rect2(6.6f, 10.4f, 112, 100), 30, 2, false}};
  for (const Case& c : cases) {
    device->begin_frame(colors::kBlack);
    auto box = make_ref<StyleBoxFlat>();
    box->set_bg_color(kHalfWhite);
    box->set_corner_radius_all(c.radius);
    box->set_border_width_all(c.border);
    box->set_border_color(colors::kWhite);
    box->set_anti_aliased(c.antialiased);
    box->draw(canvas(), c.rect);
    Image img = shot();
    const Vector2 p = c.rect.position, e = c.rect.end();
    // Inside the box but outside its corners (the cross of its straight sides).
    auto inside = [&](float x, float y, float inset) {
      // The corners are left out by keeping a full radius away from them along one axis; along the
      // other axis the inset is enough. For the first box, with radius 20 and x from 10.5 to
      // 110.5, the upright bar spans x 30.5 to 90.5.
      bool across = x > p.x + c.radius && x < e.x - c.radius && y > p.y + inset && y < e.y - inset;
      bool down = y > p.y + c.radius && y < e.y - c.radius && x > p.x + inset && x < e.x - inset;
      return across || down;
    };
    int wrong_fill = 0, gaps = 0, doubled = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int v = img.pixel_ptr(x, y)[0];
        const float cx = x + 0.5f, cy = y + 0.5f;
        // Measured from past the border: with a border of 3 the plain fill is expected from 4.5
        // pixels inside the edge, as the border's own pixels are white and would count as wrong.
        if (inside(cx, cy, c.border + 1.5f)) wrong_fill += std::abs(v - 128) > 4;
        // Between border and fill neither black shows through nor do they add up.
        if (inside(cx, cy, 1.5f)) gaps += v < 124;
        // A white border rightly reads 255, so values above 132 mean overdraw just for the boxes
        // without one.
        if (c.border == 0) doubled += v > 132;
      }
    EXPECT_EQ(wrong_fill, 0) << c.rect.position.x << " aa " << c.antialiased;
    EXPECT_EQ(gaps, 0) << c.rect.position.x << " aa " << c.antialiased;
    EXPECT_EQ(doubled, 0) << c.rect.position.x << " aa " << c.antialiased;
  }
}

// The inside tests are written from plain geometry and share nothing with the drawing code, so an
// error in how a shape is cut up cannot hide in the expectation.
TEST_F(RasterTest, PiesPolygonsAndTurnedRectsFillEachInsidePixelOnce) {
  // Each shape knows which pixel centres lie well inside it.
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::function<bool(Vector2)> inside;
  };
  const Vector2 o{64.3f, 64.6f};
  // Eighteen sides from the top: two of its strips form an axis-aligned rectangle.
  std::vector<Vector2> polygon;
  for (int i = 0; i < 18; ++i) {
    // The first corner is straight above the centre, at about (64.58, 48.02), since y grows
    // downwards; the others follow in steps of 20 degrees.
    float a = float(-kPi / 2 + kTau * i / 18);
    polygon.push_back(Vector2{64.58f, 64.02f} + Vector2{std::cos(a), std::sin(a)} * 16.0f);
  }
  const Case cases[] = {
      {"half disc", [&](Canvas& c) { c.draw_pie(o, 40, 0, float(kPi), kHalfWhite); },
       [&](Vector2 p) { return p.y > o.y + 1.5f && (p - o).length() < 38.5f; }},
      {"polygon", [&](Canvas& c) { c.draw_colored_polygon(polygon, kHalfWhite); },
       [&](Vector2 p) {
         // The middles of the sides lie 16 * cos(10 degrees), about 15.8, from the centre, nearer
         // than the corners. A limit of 14 keeps almost two pixels away from them.
         return (p - Vector2{64.58f, 64.02f}).length() < 14.0f;
       }},
      {"antialiased polygon",
       [&](Canvas& c) { c.draw_colored_polygon(polygon, kHalfWhite, {}, nullptr, true); },
       [&](Vector2 p) {
         return (p - Vector2{64.58f, 64.02f}).length() < 14.0f;
       }},
      {"rect turned by a half and a whole turn",
       [&](Canvas& c) {
         // Both turns map the rectangle onto itself, so the expected area is simple to state. The
         // test for turn > 4 tells pi (3.14) from tau (6.28) and puts the first at y 50 and the
         // second at y 70. They cover rows 42 to 58 and 62 to 78, so they never overlap and a
         // value above 132 still means overdraw.
         for (float turn : {float(kPi), float(kTau)}) {
           Canvas::Scope s(c);
           c.transform_by(Transform2D::make({64, turn > 4 ? 70.0f : 50.0f}, turn, {1, 1}));
           c.draw_rect(Rect2(-40, -8, 80, 16), kHalfWhite);
         }
       },
       [&](Vector2 p) {
         // The rectangle reaches 40 to each side and 8 up and down; 38 and 6 leave two pixels for
         // the edges.
         return std::abs(p.x - 64) < 38 && (std::abs(p.y - 50) < 6 || std::abs(p.y - 70) < 6);
       }},
  };
  for (const Case& c : cases) {
    device->begin_frame(colors::kBlack);
    c.draw(canvas());
    Image img = shot();
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const int v = img.pixel_ptr(x, y)[0];
        if (c.inside({x + 0.5f, y + 0.5f})) wrong += std::abs(v - 128) > 4;
        // Checked outside the shape as well, so overdraw on the rim counts too. An inside pixel
        // that is too bright adds two to the sum, which does no harm as the sum must be 0.
        wrong += v > 132;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST_F(RasterTest, FarOffOrBrokenOutlinesStayBounded) {
  // A disc far larger than the frame fills it; one with a NaN centre draws nothing.
  canvas().draw_circle({64, 64}, 1e7f, kHalfWhite);
  canvas().draw_circle({std::nanf(""), 64}, 30, colors::kWhite);
  Image img = shot();
  // One expectation covers both circles: a pixel the huge disc missed would read 0, and a pixel
  // the opaque white NaN circle touched would read 255.
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) wrong += std::abs(img.pixel_ptr(x, y)[0] - 128) > 4;
  EXPECT_EQ(wrong, 0);
}

// Four quadrants: red, green over blue, white.
Image quadrants() {
  const Color q[4] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1)};
  Image img(16, 16);
  // The index is 2 for the lower half plus 1 for the right half, so pixel (12, 3) takes q[1],
  // green, and (3, 12) takes q[2], blue. Four different colours make any wrong turn or flip
  // visible.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.set_pixel(x, y, q[(y >= 8) * 2 + (x >= 8)]);
  return img;
}

// The expected picture is worked out backwards: every screen pixel in a window around the sprite
// is turned back into the rect, then flipped into the texture, and compared with the texel found
// there.
TEST_F(RasterTest, SpritesTurnedByRightAnglesMatchTheTurnedPicture) {
  const Image src = quadrants();
  auto tex = Texture::create(src);
  tex->set_filter(TextureFilter::kNearest);
  // `fractional`: texture coordinates off the texel grid (no blit); only the quadrants'
  // insides are then compared.
  struct Case {
    int quarter_turns;
    unsigned flags;
    bool fractional = false;
  } cases[] = {{1, 0},
               {2, 0},
               {3, 0},
               {1, kTextureFlipH},
               {3, kTextureFlipV},
               {0, kTextureTranspose},
               {1, kTextureTranspose},
               {2, kTextureFlipH | kTextureFlipV},
               {-1, 0},
               {1, 0, true},
               {3, 0, true}};
  for (const Case& c : cases) {
    device->begin_frame(colors::kBlack);
    const Vector2 center{40, 52};
    {
      Canvas::Scope s(canvas());
      canvas().transform_by(Transform2D::make(center, float(kPi / 2 * c.quarter_turns), {1, 1}));
      // This branch covers the texture from 0.001 to 0.999, which is 0.016 texels in from each
      // side of the 16-texel picture.
      if (c.fractional)
        canvas().draw_texture_rect_uv(tex.get(), Rect2(-8, -8, 16, 16),
                                      Rect2(0.001f, 0.001f, 0.998f, 0.998f));
      else
        canvas().draw_texture_rect(tex.get(), Rect2(-8, -8, 16, 16), false, colors::kWhite,
                                   c.flags);
    }
    Image img = shot();
    int wrong = 0;
    const float a = float(kPi / 2 * c.quarter_turns);
    // The float angle is not an exact quarter turn, so its cosine comes out as a tiny number
    // instead of 0. Rounding gives exact 0, 1 or -1, and pixel centres map back onto texel
    // centres.
    const float cs = std::round(std::cos(a)), sn = std::round(std::sin(a));
    // The window is 32 pixels wide around a 16-pixel sprite, so an 8-pixel band on each side is
    // checked to have stayed black.
    for (int y = 36; y < 68; ++y)
      for (int x = 24; x < 56; ++x) {
        // Back from the screen into the rect, then into the texture.
        const float dx = x + 0.5f - center.x, dy = y + 0.5f - center.y;
        // The inverse of the turn, with 8 added to move the origin from the middle to the corner.
        // For one quarter turn cs is 0 and sn is 1: pixel (47, 44) has dx 7.5 and dy -7.5, which
        // gives (0.5, 0.5), the red top-left texel now at the top right.
        const float lx = cs * dx + sn * dy + 8, ly = -sn * dx + cs * dy + 8;
        auto near_seam = [](float v) {
          return std::abs(v) < 1.5f || std::abs(v - 8) < 1.5f || std::abs(v - 16) < 1.5f;
        };
        if (c.fractional && (near_seam(lx) || near_seam(ly))) continue;
        int r = 0, g = 0, b = 0;
        // Pixels outside the rect keep r, g and b at 0, the colour the frame was cleared to.
        if (lx > 0 && lx < 16 && ly > 0 && ly < 16) {
          int u = int(lx), v = int(ly);
          if (c.flags & kTextureTranspose) std::swap(u, v);
          if (c.flags & kTextureFlipH) u = 15 - u;
          if (c.flags & kTextureFlipV) v = 15 - v;
          const uint8_t* t = src.pixel_ptr(u, v);
          r = t[0], g = t[1], b = t[2];
        }
        wrong += !near(img.pixel_ptr(x, y), r, g, b);
      }
    EXPECT_EQ(wrong, 0) << c.quarter_turns << " quarter turns, flags " << c.flags;
  }
}

}  // namespace
}  // namespace engine
