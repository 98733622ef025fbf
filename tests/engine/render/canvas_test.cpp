/*
 * Draws shapes, lines, textures and nine-patches through a Canvas into a small software-rendered
 * frame and checks the pixels or the batch counts that result. Most tests queue their drawing on
 * the fixture's canvas, take the finished picture with shot() and probe a few pixels well away
 * from edges. Tests about batching read the device's stats after the frame has ended. Transform,
 * modulate and clip live on the canvas and affect what is drawn after them, so the order of calls
 * matters. The last two tests make their own devices to check resizing and a texture's move from
 * one device to another.
 */
#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Left half red, right half blue.
Ref<Texture> two_tone(int w = 8, int h = 8) {
  Image img(w, h, Color(1, 0, 0));
  // The blue half starts at w / 2: in the default 8x8 picture columns 0 to 3 are red and 4 to 7
  // blue.
  for (int y = 0; y < h; ++y)
    for (int x = w / 2; x < w; ++x) img.set_pixel(x, y, Color(0, 0, 1));
  return Texture::create(img);
}

using CanvasTest = SoftwareFrame;

TEST_F(CanvasTest, TextureModulateMultipliesWithCanvasModulate) {
  auto white = Texture::create(Image(8, 8, colors::kWhite));
  canvas().draw_texture_rect(white.get(), Rect2(0, 0, 32, 32), false, Color(1, 0.5f, 0));
  {
    // The scope puts the canvas modulate back at the closing brace, so the third rectangle is
    // tinted by its own colour alone. In here the two tints multiply: (0.5, 1, 1) times (1, 0.5,
    // 0) is (0.5, 0.5, 0), read as 128, 128, 0.
    Canvas::Scope s(canvas());
    canvas().set_modulate(Color(0.5f, 1, 1));
    canvas().draw_texture_rect(white.get(), Rect2(32, 0, 32, 32), false, Color(1, 0.5f, 0));
  }
  // Half transparent over black halves the colour.
  canvas().draw_texture_rect(white.get(), Rect2(64, 0, 32, 32), false, Color(0, 1, 0, 0.5f));
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(16, 16), 255, 128, 0));
  EXPECT_TRUE(near(img.pixel_ptr(48, 16), 128, 128, 0));
  EXPECT_TRUE(near(img.pixel_ptr(80, 16), 0, 128, 0));
  EXPECT_TRUE(near(img.pixel_ptr(16, 40), 0, 0, 0));  // nothing drawn below
}

TEST_F(CanvasTest, TextureFlipsByFlagAndByNegativeSize) {
  auto tex = two_tone();
  canvas().draw_texture_rect(tex.get(), Rect2(0, 0, 32, 32));
  canvas().draw_texture_rect(tex.get(), Rect2(32, 0, 32, 32), false, colors::kWhite, kTextureFlipH);
  canvas().draw_texture_rect(tex.get(), Rect2(96, 32, -32, 32));  // negative width: flipped
  // The region is the blue half alone, stretched over the whole rect, so both ends must be blue.
  // Red at either end would mean texels from outside the region were used.
  canvas().draw_texture_rect_region(tex.get(), Rect2(0, 64, 32, 32), Rect2(4, 0, 4, 8));
  Image img = shot();
  struct Case {
    int x, y, r, b;
  } cases[] = {{4, 16, 255, 0},  {28, 16, 0, 255}, {36, 16, 0, 255}, {60, 16, 255, 0},
               {68, 48, 0, 255}, {92, 48, 255, 0}, {4, 80, 0, 255},  {28, 80, 0, 255}};
  for (const Case& c : cases)
    EXPECT_TRUE(near(img.pixel_ptr(c.x, c.y), c.r, 0, c.b)) << c.x << "," << c.y;
}

TEST_F(CanvasTest, PolygonInterpolatesVertexColours) {
  Vector2 pts[] = {{8, 8}, {120, 8}, {8, 120}};
  Color cols[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  canvas().draw_polygon(pts, cols);
  Image img = shot();
  // The centre of this pixel is 3.5 from both short sides of a triangle 112 long, so green and
  // blue weigh about 0.03 each and red about 0.94, near 239 of 255.
  const uint8_t* a = img.pixel_ptr(11, 11);
  EXPECT_GT(a[0], 230);
  EXPECT_LT(a[1], 25);
  const uint8_t* b = img.pixel_ptr(114, 10);
  EXPECT_GT(b[1], 230);
  const uint8_t* c = img.pixel_ptr(10, 114);
  EXPECT_GT(c[2], 230);
  // The centroid mixes all three about equally.
  const uint8_t* m = img.pixel_ptr(45, 45);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[k], 85, 20) << k;
  EXPECT_TRUE(near(img.pixel_ptr(100, 100), 0, 0, 0));  // outside the triangle
}

TEST_F(CanvasTest, ConcavePolygonLeavesItsNotchEmpty) {
  // A "U": the notch between the arms must stay unpainted (a fan would fill it).
  Vector2 pts[] = {{10, 10}, {40, 10},  {40, 80},   {80, 80},
                   {80, 10}, {110, 10}, {110, 110}, {10, 110}};
  canvas().draw_colored_polygon(pts, colors::kWhite);
  Image img = shot();
  // The first probe lies in the notch, the next two in the left and right arms, and the last in
  // the base that joins them.
  EXPECT_TRUE(near(img.pixel_ptr(60, 40), 0, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(25, 40), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(95, 40), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(60, 95), 255, 255, 255));
}

TEST_F(CanvasTest, StateStackRestoresTransformModulateAndClip) {
  canvas().push();
  // The scale of 2 also applies to the clip and the rectangle set below. The 40x40 rectangle would
  // reach 80 pixels right and down, and it is the clip that ends it at x 96 and y 32.
  canvas().transform_by(Transform2D::make({64, 0}, 0, {2, 2}));
  canvas().modulate_by(Color(1, 0, 0));
  canvas().clip_rect(Rect2(0, 0, 16, 16));  // 32x32 pixels at (64, 0)
  canvas().draw_rect(Rect2(0, 0, 40, 40), colors::kWhite);
  canvas().pop();
  // Drawn with the state from before push. A leftover transform would move it to x 64, a leftover
  // modulate would make it red, and a leftover clip would hide it.
  canvas().draw_rect(Rect2(0, 0, 16, 16), colors::kWhite);
  {
    LogCapture log;
    canvas().pop();  // unbalanced: ignored
    EXPECT_TRUE(log.contains("pop"));
  }
  // The extra pop must leave the depth at 0 and not take it below.
  EXPECT_EQ(canvas().get_stack_depth(), 0);
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(70, 10), 255, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(95, 31), 255, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(97, 10), 0, 0, 0));      // right of the clip
  EXPECT_TRUE(near(img.pixel_ptr(70, 34), 0, 0, 0));      // below the clip
  EXPECT_TRUE(near(img.pixel_ptr(8, 8), 255, 255, 255));  // after pop: white, unclipped
  EXPECT_TRUE(near(img.pixel_ptr(20, 8), 0, 0, 0));
}

TEST_F(CanvasTest, NestedClipsIntersectAndEmptyClipDrawsNothing) {
  canvas().push();
  canvas().clip_rect(Rect2(0, 0, 64, 64));
  // Clips narrow each other: these two leave the square from 32 to 64. Had the second replaced the
  // first, (70, 40) would be white.
  canvas().clip_rect(Rect2(32, 32, 64, 64));
  canvas().draw_rect(Rect2(0, 0, 128, 128), colors::kWhite);
  canvas().clip_rect(Rect2(100, 100, 10, 10));  // outside the current clip
  // The clip is now empty, which must mean that nothing is drawn, not that there is no clip.
  // Otherwise red would cover the white at (40, 40).
  canvas().draw_rect(Rect2(0, 0, 128, 128), Color(1, 0, 0));
  canvas().pop();
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(40, 40), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(20, 40), 0, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(70, 40), 0, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(105, 105), 0, 0, 0));
}

// Circles wholly outside the clip are not drawn at all; those the clip cuts still are. The frame
// is the one drawn while tracking bounds, where every circle is drawn and left to the clip.
TEST_F(CanvasTest, CirclesOutsideTheClipLeaveTheFrameAsDrawingThemDoes) {
  // Draws the same scene from a cleared frame either way, so the pictures may differ just through
  // the skipping of circles.
  const auto draw = [&](bool tracking) {
    device->begin_frame(colors::kBlack);
    canvas().push();
    canvas().clip_rect(Rect2(30.5f, 20, 50, 60));
    // Stretched and turned: the circles' pixels reach further along one axis.
    canvas().set_transform(Transform2D::make({64, 64}, 0.3f, {1.6f, 0.5f}));
    if (tracking) canvas().begin_bounds();
    // The centres run from (-60, -40) to (57, 38) in local units, so the row passes through the
    // clip with circles left out at both ends and others cut by its edge. Filled circles and
    // outlines are both tried, as an outline reaches past its radius by half its width.
    for (int i = 0; i < 14; ++i) {
      const Vector2 at(-60.f + 9.f * float(i), -40.f + 6.f * float(i));
      canvas().draw_circle(at, 6, Color(1, 0.5f, 0.2f, 0.8f), true, -1, true);
      canvas().draw_circle(at, 9, Color(0.2f, 1, 0.5f), false, 3, true);
    }
    if (tracking) canvas().end_bounds();
    canvas().pop();
    return shot();
  };
  const Image culled = draw(false);
  const Image every = draw(true);
  // Compared byte for byte: skipping a circle that would have touched even one edge pixel fails
  // here.
  EXPECT_TRUE(culled.data() == every.data());
  // Two black frames would also be equal, so this makes sure that part of the row was really
  // drawn.
  int lit = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) lit += culled.pixel_ptr(x, y)[0] > 0;
  EXPECT_GT(lit, 200) << "some circles show in the clip";
}

// The filled disc and the ring have the same radius. The ring is 4 wide, about 22 to 26 from its
// centre: the pixel at (96, 8) is 23.5 away and lit, the one at (96, 2) is 29.5 away and dark.
TEST_F(CanvasTest, CirclesFillInsideOnlyAndOutlinesLeaveTheCentre) {
  canvas().draw_circle({32, 32}, 24, colors::kWhite);
  canvas().draw_circle({96, 32}, 24, colors::kWhite, false, 4, true);
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(32, 32), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(32, 10), 255, 255, 255));  // 22 from the centre
  EXPECT_TRUE(near(img.pixel_ptr(12, 12), 0, 0, 0));        // bounding-box corner
  EXPECT_TRUE(near(img.pixel_ptr(96, 32), 0, 0, 0));        // hollow
  EXPECT_TRUE(near(img.pixel_ptr(96, 8), 255, 255, 255));   // on the ring
  EXPECT_TRUE(near(img.pixel_ptr(96, 2), 0, 0, 0));         // beyond it
}

TEST_F(CanvasTest, CircleSegmentsGrowWithRadiusWithinBounds) {
  int small = canvas().circle_segments(2), mid = canvas().circle_segments(40),
      big = canvas().circle_segments(4000);
  // A tiny circle gets the lower bound of 8 segments, and however large the radius the count stays
  // within 256.
  EXPECT_EQ(small, 8);
  EXPECT_GT(mid, small);
  EXPECT_GE(big, mid);
  EXPECT_LE(big, 256);
  // Scaling the canvas up needs more segments for the same local radius.
  canvas().transform_by(Transform2D::make({}, 0, {4, 4}));
  // Radius 40 now spans 160 pixels on screen. This can hold just because mid is below the upper
  // bound; a count already at the bound could not grow.
  EXPECT_GT(canvas().circle_segments(40), mid);
}

// A line of width 6 along y 64 covers y 61 to 67. Rows 62 and 64 lie in the solid part, and rows
// 58 and 70 are past the fade on either side.
TEST_F(CanvasTest, AntialiasedLineHasSolidCoreAndFadingEdge) {
  canvas().draw_line({10, 64}, {118, 64}, colors::kWhite, 6, true);
  Image img = shot();
  EXPECT_TRUE(near(img.pixel_ptr(64, 64), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(64, 62), 255, 255, 255));
  EXPECT_TRUE(near(img.pixel_ptr(64, 58), 0, 0, 0));
  EXPECT_TRUE(near(img.pixel_ptr(64, 70), 0, 0, 0));
  // Rows at the edges are partly covered, never past the one-pixel ramp.
  int partial = 0;
  for (int y = 58; y <= 70; ++y) {
    int v = img.pixel_ptr(64, y)[0];
    // Values close to black or white count as uncovered or full. Each of the two edges may leave
    // up to two partly covered rows, hence at most 4.
    if (v > 10 && v < 245) ++partial;
  }
  EXPECT_GE(partial, 1);
  EXPECT_LE(partial, 4);
}

TEST_F(CanvasTest, NinePatchKeepsMarginsAndCanSkipCentre) {
  // 12x12: a 4-pixel red frame around green.
  Image img(12, 12, Color(1, 0, 0));
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) img.set_pixel(x, y, Color(0, 1, 0));
  auto tex = Texture::create(img);
  tex->set_filter(TextureFilter::kNearest);
  // The empty source rect stands for the whole texture. The 4-pixel margins keep their size while
  // the middle is stretched from 4x4 to 52x92.
  canvas().draw_nine_patch(tex.get(), Rect2(0, 0, 60, 100), Rect2(), Margins(4));
  canvas().draw_nine_patch(tex.get(), Rect2(64, 0, 60, 100), Rect2(), Margins(4), false);
  Image out = shot();
  EXPECT_TRUE(near(out.pixel_ptr(2, 50), 255, 0, 0));   // left edge stays 4 wide
  EXPECT_TRUE(near(out.pixel_ptr(5, 50), 0, 255, 0));   // centre starts after it
  EXPECT_TRUE(near(out.pixel_ptr(30, 97), 255, 0, 0));  // bottom edge
  EXPECT_TRUE(near(out.pixel_ptr(30, 50), 0, 255, 0));
  // Without the centre the middle stays black, while the frame at (66, 50) is still drawn.
  EXPECT_TRUE(near(out.pixel_ptr(94, 50), 0, 0, 0));  // no centre
  EXPECT_TRUE(near(out.pixel_ptr(66, 50), 255, 0, 0));
}

TEST_F(CanvasTest, DrawsBatchByTextureAndNullTexturesDrawNothing) {
  auto tex = two_tone();
  // Rotated, so the software renderer's blit shortcut for axis-aligned quads stays out of it.
  canvas().transform_by(Transform2D::make({64, 0}, 0.3f, {1, 1}));
  for (int i = 0; i < 50; ++i) canvas().draw_rect(Rect2(float(i), 0, 1, 1), colors::kWhite);
  for (int i = 0; i < 50; ++i) canvas().draw_texture(tex.get(), {float(i), 10});
  canvas().draw_texture(nullptr, {0, 0});
  canvas().draw_nine_patch(nullptr, Rect2(0, 0, 10, 10), Rect2(), Margins(2));
  device->end_frame();
  // The fifty plain rectangles share one batch and the fifty sprites another. A hundred quads of
  // two triangles make 200, so the null textures added neither a batch nor a triangle.
  EXPECT_EQ(device->stats().batches, 2);
  EXPECT_EQ(device->stats().triangles, 200);
}

TEST_F(CanvasTest, SoftwareBlitsMatchTheTrianglePath) {
  // The same sprite axis-aligned (blitted) and rotated by a whole turn (triangles).
  Image img(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) img.set_pixel(x, y, Color(x / 15.0f, y / 15.0f, 0.5f, 1));
  auto tex = Texture::create(img);
  tex->set_filter(TextureFilter::kNearest);
  // The first pass draws at x 8, the second 64 pixels further right, so the two results are
  // compared at x and x + 64. Half alpha and a flip are included so that both paths must also
  // agree on blending and texture direction.
  for (int pass = 0; pass < 2; ++pass) {
    Canvas::Scope scope(canvas());
    canvas().transform_by(Transform2D::make({64.0f * pass, 0}, pass ? float(kTau) : 0, {1, 1}));
    canvas().draw_texture_rect(tex.get(), Rect2(8, 8, 16, 16), false, Color(1, 1, 1, 0.5f),
                               kTextureFlipV);
  }
  // A fractional rect covers the pixels whose centres it holds.
  canvas().draw_rect(Rect2(40.3f, 8.6f, 10, 10), Color(0, 1, 0));
  Image out = shot();
  // Inside the sprite (SDL's triangle edges are only half-pixel exact).
  int worst = 0;
  // Leaves out the sprite's outermost pixels, where the two paths may differ in coverage.
  for (int y = 9; y < 23; ++y)
    for (int x = 9; x < 23; ++x)
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(out.pixel_ptr(x, y)[k] - out.pixel_ptr(x + 64, y)[k]));
  EXPECT_LE(worst, 24);
  // Row 8 shows texel row 15, where green is full. At x 16 the texel column is 8, so red is 8/15
  // of 255, or 136. Half alpha over black gives about 68, 128 and 64, within the tolerance of 12.
  EXPECT_TRUE(near(out.pixel_ptr(16, 8), 64, 128, 64, 12));  // flipped: the bottom row on top
  // The rectangle spans x 40.3 to 50.3 and y 8.6 to 18.6. Column 40 has its centre at 40.5 and is
  // in, column 50 at 50.5 is out; row 8 at 8.5 is out and row 9 is in.
  EXPECT_TRUE(near(out.pixel_ptr(40, 9), 0, 255, 0));
  EXPECT_TRUE(near(out.pixel_ptr(49, 18), 0, 255, 0));
  EXPECT_TRUE(near(out.pixel_ptr(40, 8), 0, 0, 0));
  EXPECT_TRUE(near(out.pixel_ptr(50, 18), 0, 0, 0));
}

TEST_F(CanvasTest, WithoutRasterisingEveryItemIsStillBatchedButNoPixelChanges) {
  auto tex = two_tone();
  // Mixes the different ways the software renderer draws, so each of them is tried with
  // rasterising switched off.
  auto draw_all = [&] {
    canvas().draw_rect(Rect2(4, 4, 40, 40), colors::kWhite);             // blitted
    canvas().draw_texture_rect(tex.get(), Rect2(50, 4, 20, 20), false);  // blitted
    canvas().draw_line({0, 90}, {120, 100}, colors::kWhite);             // thin lines
    Canvas::Scope scope(canvas());
    canvas().transform_by(Transform2D::make({64, 64}, 0.3f, {1, 1}));
    canvas().draw_rect(Rect2(0, 0, 30, 30), colors::kWhite);  // triangles
  };
  draw_all();
  Image drawn = shot();
  // Taken as a copy, because the next frame counts into the device's stats afresh.
  RenderStats filled = device->stats();
  device->set_rasterize(false);
  device->begin_frame(colors::kBlack);
  draw_all();
  Image blank = shot();
  EXPECT_EQ(device->stats().batches, filled.batches);
  EXPECT_EQ(device->stats().triangles, filled.triangles);
  int lit_drawn = 0, lit_blank = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      lit_drawn += drawn.pixel_ptr(x, y)[0] > 0;
      lit_blank += blank.pixel_ptr(x, y)[0] > 0;
    }
  // The first rectangle alone lights 1600 pixels, so more than that means the other items were
  // drawn too.
  EXPECT_GT(lit_drawn, 1600);
  EXPECT_EQ(lit_blank, 0);
}

TEST_F(CanvasTest, TrianglesSkipOutOfRangeIndices) {
  Vector2 pts[] = {{0, 0}, {64, 0}, {0, 64}};
  Color col[] = {colors::kWhite};
  // Three triples: the first is valid, the second refers to point 7 of 3, and the third starts
  // with -1. A triple with a bad index is dropped whole, which leaves one triangle.
  int idx[] = {0, 1, 2, 0, 1, 7, -1, 2, 1};
  canvas().draw_triangles(pts, col, {}, idx);
  device->end_frame();
  EXPECT_EQ(device->stats().triangles, 1);
}

TEST_F(CanvasTest, AddBlendBrightens) {
  canvas().draw_rect(Rect2(0, 0, 32, 32), Color(0.5f, 0, 0));
  canvas().set_blend_mode(BlendMode::kAdd);
  canvas().draw_rect(Rect2(0, 0, 32, 32), Color(0.25f, 0.5f, 0));
  Image img = shot();
  // Adding gives 0.5 + 0.25 = 0.75 in red, or 191, and 0 + 0.5 in green, or 128. Ordinary blending
  // of an opaque colour would have left red at 64.
  EXPECT_TRUE(near(img.pixel_ptr(16, 16), 191, 128, 0));
}

TEST(RenderDeviceTest, SoftwareFrameReportsSizeAndResizes) {
  auto dev = RenderDevice::create_software(40, 30);
  ASSERT_NE(dev, nullptr);
  EXPECT_TRUE(dev->is_software());
  EXPECT_EQ(dev->get_output_size(), Vector2i(40, 30));
  auto tex = Texture::create(Image(4, 4, Color(0, 1, 0)));
  dev->begin_frame(Color(0, 0, 1));
  dev->canvas().draw_texture(tex.get(), {0, 0});
  dev->end_frame();
  dev->resize(50, 20);
  EXPECT_EQ(dev->get_output_size(), Vector2i(50, 20));
  // A texture uploaded before the resize uploads itself again.
  dev->begin_frame(Color(0, 0, 1));
  dev->canvas().draw_texture(tex.get(), {10, 10});
  dev->end_frame();
  Image img = dev->screenshot();
  ASSERT_EQ(img.get_size(), Vector2i(50, 20));
  EXPECT_EQ(img.get_pixel(11, 11), Color(0, 1, 0));
  // The first frame had the green texture here, so blue shows that the resized frame was cleared
  // before drawing.
  EXPECT_EQ(img.get_pixel(1, 1), Color(0, 0, 1));
}

TEST(RenderDeviceTest, TextureOutlivingItsDeviceIsSafe) {
  auto tex = Texture::create(Image(4, 4, colors::kWhite));
  {
    // The texture is used with this device, which is destroyed at the closing brace while the
    // texture lives on. The second device must then get the picture afresh and not use what was
    // made for the first.
    auto dev = RenderDevice::create_software(8, 8);
    dev->begin_frame();
    dev->canvas().draw_texture(tex.get(), {0, 0});
    dev->end_frame();
  }
  auto dev = RenderDevice::create_software(8, 8);
  dev->begin_frame();
  dev->canvas().draw_texture(tex.get(), {0, 0});
  dev->end_frame();
  EXPECT_EQ(dev->screenshot().get_pixel(1, 1), colors::kWhite);
}

}  // namespace
}  // namespace engine
