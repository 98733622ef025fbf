#include "engine/render/style_box.h"

#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/draw_cache.h"
#include "engine/render/render_device.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using StyleBoxTest = SoftwareFrame;

TEST_F(StyleBoxTest, RoundedCornersFillInsideTheRadiusOnly) {
  StyleBoxFlat box;
  box.set_bg_color(Color(1, 0, 0));
  box.set_corner_radius_all(20);
  box.draw(canvas(),
           Rect2(10, 10, 100, 80));  // corner centres at (30,30), (90,30), (90,70), (30,70)
  Image img = shot();
  struct Probe {
    int x, y;
    bool inside;
  } probes[] = {
      {12, 12, false}, {107, 12, false}, {107, 87, false}, {12, 87, false},  // the corners
      {14, 14, false},                                                       // 21.9 out
      {18, 18, true},                                                        // 16.3 in
      {15, 30, true},  {60, 12, true},   {105, 50, true},  {60, 87, true},   // edges
      {102, 82, true}, {105, 85, false},                                     // bottom right
      {8, 50, false},  {60, 92, false},                                      // outside
  };
  for (const Probe& p : probes) {
    const uint8_t* px = img.pixel_ptr(p.x, p.y);
    if (p.inside)
      EXPECT_TRUE(near(px, 255, 0, 0)) << p.x << "," << p.y;
    else
      EXPECT_TRUE(near(px, 0, 0, 0)) << p.x << "," << p.y;
  }
}

TEST_F(StyleBoxTest, CornersAreIndependentAndRadiiShrinkToFit) {
  StyleBoxFlat box;
  box.set_bg_color(colors::kWhite);
  box.set_corner_radius(kCornerTopLeft, 30);
  box.draw(canvas(), Rect2(0, 0, 60, 60));
  StyleBoxFlat pill;  // radius larger than half the height: becomes a capsule
  pill.set_bg_color(colors::kWhite);
  pill.set_corner_radius_all(500);
  pill.draw(canvas(), Rect2(0, 80, 120, 40));
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(3, 3), 0, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(57, 2), 255, 255, 255));   // square top right
  EXPECT_TRUE(near(img.pixel_ptr(57, 57), 255, 255, 255));  // square bottom right
  EXPECT_TRUE(near(img.pixel_ptr(2, 57), 255, 255, 255));   // square bottom left
  EXPECT_TRUE(near(img.pixel_ptr(60, 100), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(2, 82), 0, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(3, 100), 255, 255, 255));  // the cap reaches the end
}

TEST_F(StyleBoxTest, BorderSurroundsTheCentreWithPerSideWidths) {
  StyleBoxFlat box;
  box.set_bg_color(Color(0, 0, 1));
  box.set_border_color(Color(1, 1, 0));
  box.set_border_width(kSideLeft, 10);
  box.set_border_width(kSideTop, 2);
  box.set_anti_aliased(false);
  box.draw(canvas(), Rect2(10, 10, 100, 100));
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(15, 60), 255, 255, 0));  // 10 wide on the left
  EXPECT_TRUE(near(img.pixel_ptr(22, 60), 0, 0, 255));
  EXPECT_TRUE(near(img.pixel_ptr(60, 10), 255, 255, 0));  // 2 high at the top
  EXPECT_TRUE(near(img.pixel_ptr(60, 13), 0, 0, 255));
  EXPECT_TRUE(near(img.pixel_ptr(108, 60), 0, 0, 255));  // no right border
  EXPECT_EQ(box.get_margin(kSideLeft), 10);
  EXPECT_EQ(box.get_margin(kSideRight), 0);
  box.set_content_margin(kSideRight, 6);
  EXPECT_EQ(box.get_minimum_size(), Vector2(16, 2));
  EXPECT_EQ(box.get_content_rect(Rect2(0, 0, 50, 50)), Rect2(10, 2, 34, 48));
}

TEST_F(StyleBoxTest, BorderWithoutCentreLeavesTheInsideClear) {
  StyleBoxFlat box;
  box.set_draw_center(false);
  box.set_border_width_all(4);
  box.set_border_color(colors::kWhite);
  box.set_corner_radius_all(12);
  box.draw(canvas(), Rect2(10, 10, 100, 100));
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(60, 60), 0, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(60, 11), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(11, 60), 255, 255, 255));
}

TEST_F(StyleBoxTest, ShadowFallsOffOutsideTheBox) {
  StyleBoxFlat box;
  box.set_bg_color(colors::kWhite);
  box.set_shadow_color(Color(1, 0, 0, 1));
  box.set_shadow_size(10);
  box.set_shadow_offset({4, 4});
  box.draw(canvas(), Rect2(30, 30, 60, 60));
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(60, 60), 255, 255, 255));  // the box covers its shadow
  const uint8_t* near_edge = img.pixel_ptr(96, 60);         // 2 px into the falloff
  EXPECT_GT(near_edge[0], 100);
  EXPECT_LT(img.pixel_ptr(101, 60)[0], near_edge[0]);  // fading
  EXPECT_TRUE(near(img.pixel_ptr(106, 60), 0, 0, 0));  // past offset + size
  EXPECT_TRUE(near(img.pixel_ptr(20, 60), 0, 0, 0));   // the offset moves it away
}

TEST_F(StyleBoxTest, ExpandMarginGrowsTheDrawnBoxOnly) {
  StyleBoxFlat box;
  box.set_bg_color(colors::kWhite);
  box.set_anti_aliased(false);
  box.set_expand_margin_all(5);
  box.draw(canvas(), Rect2(20, 20, 20, 20));
  EXPECT_EQ(box.get_minimum_size(), Vector2(0, 0));
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(16, 16), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(13, 13), 0, 0, 0));
}

// A box of clear colours (a button's invisible frame) is skipped where mixing or adding would
// leave every pixel as it was, and drawn where any part shows or the blend changes pixels.
TEST_F(StyleBoxTest, ClearBoxesAreSkippedOnlyWhereNothingWouldShow) {
  struct Case {
    const char* name;
    float bg_alpha;
    float border_width, border_alpha;
    float shadow_size, shadow_alpha;
    BlendMode blend;
    bool drawn;
  } cases[] = {
      {"clear", 0, 0, 0, 0, 0, BlendMode::kMix, false},
      {"clear added", 0, 0, 0, 0, 0, BlendMode::kAdd, false},
      {"clear with a clear border", 0, 4, 0, 0, 0, BlendMode::kMix, false},
      {"clear with an unsized border colour", 0, 0, 1, 0, 0, BlendMode::kMix, false},
      {"faint", 0.01f, 0, 0, 0, 0, BlendMode::kMix, true},
      {"clear with a border", 0, 4, 1, 0, 0, BlendMode::kMix, true},
      {"clear with a shadow", 0, 0, 0, 6, 0.5f, BlendMode::kMix, true},
      {"clear multiplied", 0, 0, 0, 0, 0, BlendMode::kMul, true},
      {"clear replacing", 0, 0, 0, 0, 0, BlendMode::kDisabled, true},
  };
  for (bool cached : {true, false}) {
    set_draw_cache_enabled(cached);
    for (const Case& c : cases) {
      StyleBoxFlat box;
      box.set_bg_color(Color(1, 0, 0, c.bg_alpha));
      box.set_corner_radius_all(12);
      box.set_border_width_all(c.border_width);
      box.set_border_color(Color(0, 1, 0, c.border_alpha));
      box.set_shadow_size(c.shadow_size);
      box.set_shadow_color(Color(0, 0, 0, c.shadow_alpha));
      canvas().flush();
      const int before = device->stats().triangles;
      canvas().push();
      canvas().set_blend_mode(c.blend);
      box.draw(canvas(), Rect2(10, 10, 100, 80));
      canvas().pop();
      canvas().flush();
      EXPECT_EQ(device->stats().triangles > before, c.drawn)
          << c.name << (cached ? " (cached)" : "");
    }
  }
  set_draw_cache_enabled(true);
}

// The rect a box calls opaque is filled with its background, every pixel of it, however the
// box is drawn (triangles or pictures) and on either renderer: what lies under it is skipped.
TEST(StyleBoxOpaqueTest, TheOpaqueRectIsTheBackgroundToThePixel) {
  const Color bg(0.2f, 0.6f, 0.4f);
  struct Case {
    const char* name;
    float radius[4];
    float border, shadow;
    float expand;
    Rect2 rect;
  } cases[] = {
      {"square", {0, 0, 0, 0}, 0, 0, 0, Rect2(10.5f, 12.25f, 90, 70)},
      {"rounded, wide", {16, 16, 16, 16}, 2, 8, 0, Rect2(8, 20.6f, 110, 60)},
      {"rounded, tall", {20, 20, 20, 20}, 0, 0, 0, Rect2(30.4f, 6, 50, 110)},
      {"one large corner", {0, 40, 0, 4}, 3, 0, 0, Rect2(6, 6, 100, 100)},
      {"grown", {10, 10, 10, 10}, 0, 0, 6, Rect2(20, 20, 80, 70)},
      // Small boxes whose rect reaches into the corners' arcs.
      {"card", {12, 12, 12, 12}, 0, 0, 0, Rect2(20.5f, 30, 62, 62)},
      {"card with a border", {14, 6, 14, 6}, 2, 4, 0, Rect2(40, 7.75f, 58, 64)},
  };
  for (bool gl : {false, true}) {
    auto device = gl ? offscreen_device(128, 128) : RenderDevice::create_software(128, 128);
    if (!device) continue;  // no accelerated renderer here
    for (bool cached : {true, false}) {
      set_draw_cache_enabled(cached);
      for (const Case& c : cases) {
        StyleBoxFlat box;
        box.set_bg_color(bg);
        for (int i = 0; i < 4; ++i) box.set_corner_radius(Corner(i), c.radius[i]);
        box.set_border_width_all(c.border);
        box.set_border_color(Color(1, 1, 1, 0.5f));
        box.set_shadow_size(c.shadow);
        box.set_shadow_color(Color(1, 0, 0, 0.5f));
        box.set_expand_margin_all(c.expand);
        Rect2 opaque;
        ASSERT_TRUE(box.get_opaque_rect(c.rect, opaque)) << c.name;
        device->begin_frame(Color(0, 0, 1));
        box.draw(device->canvas(), c.rect);
        device->end_frame();
        const Image shot = device->screenshot();
        int checked = 0;
        for (int y = 0; y < 128; ++y)
          for (int x = 0; x < 128; ++x) {
            const Vector2 centre(float(x) + 0.5f, float(y) + 0.5f);
            if (!opaque.has_point(centre)) continue;
            const uint8_t* px = shot.pixel_ptr(x, y);
            ASSERT_TRUE(px[0] == bg.r8() && px[1] == bg.g8() && px[2] == bg.b8())
                << c.name << (gl ? " on GL" : "") << (cached ? " cached" : "") << " at " << x << ","
                << y;
            ++checked;
          }
        EXPECT_GT(checked, 2000) << c.name;
      }
    }
  }
  set_draw_cache_enabled(true);
}

// Under an opaque box only the shadow's rim is filled: the box over its shadow is, to the bit,
// a clear box casting that shadow with the opaque box alone drawn over it.
TEST(StyleBoxOpaqueTest, AShadowUnderAnOpaqueBoxLooksAsTheWholeShadowDoes) {
  struct Case {
    const char* name;
    float radius, border;
    Vector2 offset;
  } cases[] = {
      {"rounded", 16, 0, {}},
      {"square with a border", 0, 3, {}},
      {"nudged", 10, 2, {1.5f, -1}},
  };
  for (bool gl : {false, true}) {
    auto device = gl ? offscreen_device(128, 128) : RenderDevice::create_software(128, 128);
    if (!device) continue;          // no accelerated renderer here
    set_draw_cache_enabled(false);  // triangles on either renderer
    for (const Case& c : cases) {
      StyleBoxFlat box;
      box.set_bg_color(Color(0.2f, 0.6f, 0.4f));
      box.set_corner_radius_all(c.radius);
      box.set_border_width_all(c.border);
      box.set_border_color(Color(1, 1, 1, 0.5f));
      box.set_shadow_color(Color(0.9f, 0.1f, 0.1f, 0.4f));
      box.set_shadow_size(9);
      box.set_shadow_offset(c.offset);
      const Rect2 rect(20.3f, 18.6f, 84, 90);
      const auto draw = [&](auto paint) {
        device->begin_frame(Color(0.1f, 0.1f, 0.3f));
        paint();
        device->end_frame();
        return device->screenshot();
      };
      const Image drawn = draw([&] { box.draw(device->canvas(), rect); });
      const Image whole = draw([&] {
        auto clear = std::static_pointer_cast<StyleBoxFlat>(box.duplicate());
        clear->set_bg_color(Color(0.2f, 0.6f, 0.4f, 0));
        clear->set_border_color(Color(0, 0, 0, 0));
        clear->draw(device->canvas(), rect);
        auto alone = std::static_pointer_cast<StyleBoxFlat>(box.duplicate());
        alone->set_shadow_size(0);
        alone->set_shadow_offset({});
        alone->draw(device->canvas(), rect);
      });
      EXPECT_TRUE(drawn.data() == whole.data()) << c.name << (gl ? " on GL" : "");
    }
  }
  set_draw_cache_enabled(true);
}

// The inside of a box is one colour without seams, drawn see-through (under a faded modulate)
// so that a pixel filled twice or missed would show.
TEST(StyleBoxOpaqueTest, AFadedBoxIsOneColourInside) {
  struct Case {
    const char* name;
    float radius, border;
    Rect2 rect;
  } cases[] = {
      {"rounded", 14, 0, Rect2(10.3f, 12.6f, 100, 90)},
      {"bordered", 10, 3, Rect2(8, 20.5f, 112, 70)},
      {"tall", 20, 0, Rect2(30.4f, 4, 60, 118)},
  };
  for (bool gl : {false, true}) {
    auto device = gl ? offscreen_device(128, 128) : RenderDevice::create_software(128, 128);
    if (!device) continue;  // no accelerated renderer here
    set_draw_cache_enabled(false);
    for (const Case& c : cases) {
      StyleBoxFlat box;
      box.set_bg_color(Color(0.2f, 0.8f, 0.4f));
      box.set_corner_radius_all(c.radius);
      box.set_border_width_all(c.border);
      box.set_border_color(Color(1, 1, 1));
      device->begin_frame(Color(0.1f, 0.1f, 0.3f));
      device->canvas().push();
      device->canvas().set_modulate(Color(1, 1, 1, 0.5f));
      box.draw(device->canvas(), c.rect);
      device->canvas().pop();
      device->end_frame();
      const Image shot = device->screenshot();
      // Inside the border, away from the edges and the corners.
      const float in = c.border + 2, corner = c.radius + 2;
      const Rect2 inside = c.rect.grow(-in);
      const uint8_t* want = shot.pixel_ptr(int(c.rect.get_center().x), int(c.rect.get_center().y));
      int checked = 0;
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
          const Vector2 p(float(x) + 0.5f, float(y) + 0.5f);
          const float dx = std::min(p.x - c.rect.position.x, c.rect.end().x - p.x);
          const float dy = std::min(p.y - c.rect.position.y, c.rect.end().y - p.y);
          if (!inside.has_point(p) || (dx < corner && dy < corner)) continue;
          const uint8_t* px = shot.pixel_ptr(x, y);
          ASSERT_TRUE(px[0] == want[0] && px[1] == want[1] && px[2] == want[2])
              << c.name << (gl ? " on GL" : "") << " at " << x << "," << y;
          ++checked;
        }
      EXPECT_GT(checked, 3000) << c.name;
    }
  }
  set_draw_cache_enabled(true);
}

TEST(StyleBoxOpaqueTest, BoxesThatShowWhatLiesUnderThemHaveNone) {
  const auto opaque = [](auto setup) {
    StyleBoxFlat box;
    box.set_bg_color(Color(0.2f, 0.6f, 0.4f));
    setup(box);
    Rect2 r;
    return box.get_opaque_rect(Rect2(0, 0, 100, 60), r);
  };
  EXPECT_TRUE(opaque([](StyleBoxFlat&) {}));
  EXPECT_FALSE(opaque([](StyleBoxFlat& b) { b.set_bg_color(Color(0.2f, 0.6f, 0.4f, 0.99f)); }));
  EXPECT_FALSE(opaque([](StyleBoxFlat& b) { b.set_draw_center(false); }));
  EXPECT_FALSE(opaque([](StyleBoxFlat& b) { b.set_corner_radius_all(50); }));
  StyleBoxEmpty empty;
  Rect2 r;
  EXPECT_FALSE(empty.get_opaque_rect(Rect2(0, 0, 100, 60), r));
}

TEST_F(StyleBoxTest, EmptyDrawsNothingAndTextureDrawsANinePatch) {
  StyleBoxEmpty empty;
  empty.set_content_margin_all(3);
  empty.draw(canvas(), Rect2(0, 0, 128, 128));
  EXPECT_EQ(empty.get_minimum_size(), Vector2(6, 6));

  Image img(9, 9, Color(1, 0, 0));
  img.set_pixel(4, 4, Color(0, 1, 0));
  StyleBoxTexture tb;
  auto tex = Texture::create(img);
  tex->set_filter(TextureFilter::kNearest);
  tb.set_texture(tex);
  tb.set_texture_margin_all(4);
  tb.draw(canvas(), Rect2(10, 10, 60, 60));
  EXPECT_EQ(tb.get_minimum_size(), Vector2(8, 8));
  Image out = shot();
  EXPECT_TRUE(near(out.pixel_ptr(40, 40), 0, 255, 0));
  EXPECT_TRUE(near(out.pixel_ptr(12, 40), 255, 0, 0));
  EXPECT_TRUE(near(out.pixel_ptr(100, 100), 0, 0, 0));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Pixels of `b` differing visibly from `ref`: (beside an edge of `ref`, elsewhere).
std::pair<int, int> differences(const Image& ref, const Image& b) {
  int edge_diffs = 0, other_diffs = 0;
  for (int y = 0; y < ref.get_height(); ++y)
    for (int x = 0; x < ref.get_width(); ++x) {
      const uint8_t *p = ref.pixel_ptr(x, y), *q = b.pixel_ptr(x, y);
      int m = 0;
      for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(int(p[k]) - int(q[k])));
      if (m <= 4) continue;
      bool edge = false;
      for (int dy = -2; dy <= 2 && !edge; ++dy)
        for (int dx = -2; dx <= 2 && !edge; ++dx) {
          const uint8_t* n = ref.pixel_ptr(x + dx, y + dy);
          if (!n) continue;
          for (int k = 0; k < 3; ++k) edge = edge || std::abs(int(n[k]) - int(p[k])) > 12;
        }
      ++(edge ? edge_diffs : other_diffs);
    }
  return {edge_diffs, other_diffs};
}

// The nine-patch a flat box is drawn from matches the box drawn as triangles, at fractional
// positions and scales, with borders, shadows and without anti-aliasing.
TEST(StyleBoxCacheTest, TheNinePatchMatchesTheGeometry) {
  struct Case {
    const char* name;
    Color bg, border;
    float radius, border_width, shadow_size;
    Vector2 shadow_offset;
    bool aa;
    Rect2 rect;
    float scale;
  } cases[] = {
      {"rounded", Color(0.9f, 0.2f, 0.3f), {}, 16, 0, 0, {}, true, Rect2(10, 12, 150, 90), 1},
      {"pill with a border",
       Color(0.9f, 0.4f, 0.6f, 0.12f),
       Color(0.9f, 0.4f, 0.6f),
       500,
       3,
       0,
       {},
       true,
       Rect2(20.3f, 30.6f, 120, 52),
       1},
      {"shadowed panel",
       Color(0.2f, 0.2f, 0.25f),
       Color(1, 1, 1),
       24,
       2,
       18,
       {0, 6},
       true,
       Rect2(40, 40, 160, 120),
       1},
      {"scaled tile",
       Color(0.95f, 0.7f, 0.2f),
       {},
       12,
       0,
       0,
       {},
       true,
       Rect2(-40, -40, 80, 80),
       1.37f},
      {"square, no anti-aliasing",
       Color(0.1f, 0.6f, 0.9f, 0.5f),
       Color(1, 1, 0),
       0,
       4,
       0,
       {},
       false,
       Rect2(8, 8, 100, 60),
       1},
      {"small", Color(1, 1, 1), {}, 10, 0, 0, {}, true, Rect2(5, 5, 24, 18), 1},
      // Drawn as one picture (a card of a grid), and a large box drawn in nine pieces.
      {"grid card", Color(0.9f, 0.4f, 0.6f), {}, 12, 0, 0, {}, true, Rect2(3.4f, 7, 62, 62), 1},
      {"large", Color(0.2f, 0.7f, 0.4f), {}, 16, 0, 0, {}, true, Rect2(10, 12, 230, 140), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleBoxFlat box;
    box.set_bg_color(c.bg);
    box.set_corner_radius_all(c.radius);
    box.set_border_width_all(c.border_width);
    box.set_border_color(c.border);
    box.set_shadow_size(c.shadow_size);
    box.set_shadow_offset(c.shadow_offset);
    box.set_shadow_color(Color(0, 0, 0, 0.5f));
    box.set_anti_aliased(c.aa);
    Image shots[2];
    for (int cached = 0; cached < 2; ++cached) {
      set_draw_cache_enabled(cached != 0);
      auto device = RenderDevice::create_software(256, 256);
      ASSERT_NE(device, nullptr);
      device->begin_frame(Color(0.3f, 0.3f, 0.3f));
      Canvas& canvas = device->canvas();
      canvas.set_transform(Transform2D::make({128, 128}, 0, {c.scale, c.scale}) *
                           Transform2D::make({-128, -128}, 0, {1, 1}));
      box.draw(canvas, c.rect);
      device->end_frame();
      shots[cached] = device->screenshot();
    }
    set_draw_cache_enabled(true);
    // Anti-aliased edges may take another share of coverage (the triangles' corners are
    // chords, the picture's are arcs), so pixels beside an edge may differ; nothing else may.
    const auto [edge_diffs, other_diffs] = differences(shots[0], shots[1]);
    EXPECT_EQ(other_diffs, 0) << "beside edges: " << edge_diffs;
  }
}

// A box's picture at a size in pixels, drawn over a background, looks as the box drawn as
// triangles at that scale does (corners, borders, stretched scales), and a box drawn from its
// picture at any scale does too.
TEST(StyleBoxCacheTest, ThePictureOfABoxMatchesTheGeometry) {
  struct Case {
    const char* name;
    Color border;
    float border_width;
    Vector2 scale;
    bool picture_always;
    int max_edge_diffs;  // the triangles' ramps (chords, borders' inner edges) differ a little
  } cases[] = {
      {"card body", {}, 0, {0.32f, 0.32f}, false, 60},
      {"bordered, stretched", Color(1, 1, 0), 6, {0.5f, 0.75f}, false, 600},
      {"ring from its picture", Color(1, 1, 1), 8, {0.4f, 0.4f}, true, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleBoxFlat box;
    box.set_bg_color(Color(0.9f, 0.85f, 0.8f));
    box.set_corner_radius_all(14);
    box.set_border_width_all(c.border_width);
    box.set_border_color(c.border);
    box.set_draw_center(!c.picture_always);
    const Rect2 rect(0, 0, 200, 300);
    const Vector2i pixels{int(std::lround(200 * c.scale.x)), int(std::lround(300 * c.scale.y))};
    Image shots[2];
    for (int from_picture = 0; from_picture < 2; ++from_picture) {
      auto device = RenderDevice::create_software(256, 256);
      ASSERT_NE(device, nullptr);
      device->begin_frame(Color(0.3f, 0.3f, 0.3f));
      Canvas& canvas = device->canvas();
      canvas.set_transform(Transform2D::make({20, 10}, 0, c.scale));
      if (c.picture_always) {
        box.set_picture_always(from_picture != 0);
        box.draw(canvas, rect);
      } else if (from_picture) {
        Ref<Texture> picture = Texture::create(box.to_image(pixels, c.scale, 1));
        ASSERT_NE(picture, nullptr);
        const Vector2 m{1 / c.scale.x, 1 / c.scale.y};
        canvas.draw_texture_rect(picture.get(), Rect2(-m, rect.size + m * 2));
      } else {
        box.draw(canvas, rect);
      }
      device->end_frame();
      shots[from_picture] = device->screenshot();
    }
    const auto [edge_diffs, other_diffs] = differences(shots[0], shots[1]);
    EXPECT_EQ(other_diffs, 0) << "beside edges: " << edge_diffs;
    EXPECT_LT(edge_diffs, c.max_edge_diffs);
  }
}

// The picture a box is drawn from repeats its middle rows and columns instead of painting
// them: it is, to the bit, the box painted pixel by pixel (wide, tall, bordered, with a ramp).
TEST(StyleBoxCacheTest, ThePictureOfABoxIsTheBoxPaintedPixelByPixel) {
  struct Case {
    const char* name;
    Vector2i size;
    float radius, border, aa;
  } cases[] = {
      {"wide pill", {220, 60}, 30, 0, 1},
      {"tall, bordered", {50, 240}, 12, 3, 1},
      {"square, thick ramp", {110, 110}, 20, 2, 2.5f},
      {"square corners", {90, 70}, 0, 4, 1},
      {"no ramp", {120, 80}, 16, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleBoxFlat box;
    box.set_bg_color(Color(0.2f, 0.6f, 0.9f, 0.8f));
    box.set_corner_radius_all(c.radius);
    box.set_border_width_all(c.border);
    box.set_border_color(Color(1, 0.9f, 0.1f));
    box.set_anti_aliased(c.aa > 0);
    if (c.aa > 0) box.set_anti_aliasing_size(c.aa);
    Vector2i origin;
    Ref<Texture> picture = box.get_picture(
        {}, {}, Rect2(Vector2(), Vector2(float(c.size.x), float(c.size.y))), &origin);
    ASSERT_NE(picture, nullptr);
    // The picture reaches past the box by its ramp; painted alike by hand.
    const int margin = -origin.x;
    ASSERT_EQ(-origin.y, margin);
    const Image whole = box.to_image(c.size, {1, 1}, margin);
    ASSERT_EQ(picture->get_image().get_size(), whole.get_size());
    EXPECT_TRUE(picture->get_image().data() == whole.data());
  }
}

}  // namespace
}  // namespace engine
