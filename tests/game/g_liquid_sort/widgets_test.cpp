/*
 * Tests the tube and stream widgets, first by their numbers and then by the pixels they paint. The
 * geometry and colour tests use a bare LiquidTube without a scene. The drawing tests put widgets
 * into a Screen, run one frame and read single pixels, whose expected colours are worked out from
 * the palette and the glass tint. The last test lays out whole boards and a pour and saves the
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/viewport.h"
#include "game/g_liquid_sort/liquid_model.h"
#include "game/g_liquid_sort/liquid_stream.h"
#include "game/g_liquid_sort/liquid_tube.h"
#include "global/services/palettes/palette.h"

namespace app {
namespace {

using engine::Color;
using engine::Vector2;

// Ignores alpha. The default tolerance of 0.02 is about five steps of an 8-bit channel, which
// leaves room for rounding in the blended pixels.
bool near(Color a, Color b, float tolerance = 0.02f) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
         std::abs(a.b - b.b) < tolerance;
}

bool near(Vector2 a, Vector2 b) {
  return a.distance_to(b) < 0.01f;
}

// Continues the line from other to from past its end by k times their distance, alpha included. A
// channel of 0.2 with a neighbour of 0.4 and k 0.75 gives 0.2 - 0.15 = 0.05. Nothing is clamped.
Color away(Color from, Color other, float k) {
  return {from.r + (from.r - other.r) * k, from.g + (from.g - other.g) * k,
          from.b + (from.b - other.b) * k, from.a + (from.a - other.a) * k};
}

// Compares alpha as well, unlike near, and is tight enough for computed colours but not for pixels
// read from a frame.
bool same(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f &&
         std::abs(a.b - b.b) < 1e-5f && std::abs(a.a - b.a) < 1e-5f;
}

TEST(LiquidTubeTest, GeometryOfACapacityFourTube) {
  LiquidTube tube;
  // Comes before total_height, which depends on the capacity.
  tube.setup(4);
  tube.set_size({90, tube.total_height()});
  ASSERT_EQ(tube.get_size().y, 228);
  const engine::Rect2 bottom = tube.liquid_rect(0);
  // The liquid is inset by 4 on each side, so a width of 90 leaves 82. It ends 8 above the bottom
  // and starts 20 below the top.
  EXPECT_EQ(bottom.position.x, 4);
  EXPECT_EQ(bottom.size.x, 82);
  EXPECT_FLOAT_EQ(bottom.position.y + bottom.size.y, 228 - 8);
  EXPECT_FLOAT_EQ(tube.liquid_rect(3).position.y, 20);
  EXPECT_TRUE(near(tube.get_pivot_offset(), {45, 228 * 0.62f}));
  for (auto [capacity, height] : {std::pair{3, 176.0f}, {4, 228.0f}, {5, 280.0f}}) {
    // No size is set here, so the height has to follow from the capacity alone: 20 plus 52 for
    // each layer.
    tube.setup(capacity);
    EXPECT_EQ(tube.total_height(), height);
  }
}

TEST(LiquidTubeTest, ScreenPointsFollowLiftAndTilt) {
  LiquidTube tube;
  tube.set_size({90, 228});
  tube.setup(4);
  tube.set_layers({0, 1});
  tube.set_position({100, 50});
  // The rim point is the middle of the top edge, 100 + 45 across. The surface lies below it by the
  // 20 of the top part and the two empty layers of 50.
  EXPECT_TRUE(near(tube.rim_global_pos(), {145, 50}));
  EXPECT_TRUE(near(tube.surface_world_pos(), {145, 50 + 20 + 2 * 50}));
  // A quarter turn about the pivot (45, 141.36): the top edge's middle swings to the right.
  tube.set_rotation(float(M_PI / 2));
  const Vector2 pivot = tube.get_pivot_offset();
  // Upright, the rim is pivot.y straight above the pivot; after the quarter turn it is the same
  // distance to the right, at about (286.36, 191.36).
  const Vector2 rim = Vector2(100, 50) + pivot + Vector2(pivot.y, 0);
  EXPECT_TRUE(near(tube.rim_global_pos(), rim)) << tube.rim_global_pos().x;
  tube.set_rotation(0);
  // The reference point is (145, 50 + 0.9 * 228).
  EXPECT_EQ(tube.tilt_toward({400, 0}), 1);
  EXPECT_EQ(tube.tilt_toward({144, 900}), -1);
  // A point exactly level in x counts as right, so the result is a usable direction and not 0,
  // which would cancel the tilt when multiplied with an angle.
  EXPECT_EQ(tube.tilt_toward({145, 900}), 1);
}

TEST(LiquidTubeTest, LayerColoursSpreadThePaletteAndPushPastItsEnds) {
  LiquidTube tube;
  EXPECT_EQ(tube.layer_color(0), LiquidTube::NO_PALETTE_COLOR);
  EXPECT_EQ(tube.layer_color(7), Color::from_rgba8(0xe6, 0x67, 0xa3));
  auto palette = engine::make_ref<Palette>();
  palette->color_3 = Color(0.2f, 0.8f, 0.9f, 0.5f);  // alpha is pushed too
  tube.apply_palette(palette);
  const auto c = palette->colors();

  // With as many colours as the palette has, each index lands exactly on a palette colour.
  tube.setup_color_span(4);
  EXPECT_EQ(tube.get_edge_count(), 0);
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(same(tube.layer_color(j), c[size_t(j)])) << j;
  EXPECT_FALSE(same(tube.layer_color(3), tube.layer_color(0)));

  tube.setup_color_span(8);
  EXPECT_EQ(tube.get_edge_count(), 0);
  // Eight colours are spread evenly over the four stops. Index 3 is sampled at 3/7, about 0.43,
  // which lies between the second and third colours.
  engine::Gradient gradient({0, 1.0f / 3, 2.0f / 3, 1}, {c[0], c[1], c[2], c[3]});
  for (int j = 0; j < 8; ++j)
    EXPECT_TRUE(same(tube.layer_color(j), gradient.sample(float(j) / 7))) << j;

  tube.setup_color_span(13);
  // The count is per end: with 13 colours, 2 to 10 span the palette, while 0, 1, 11 and 12 lie
  // outside it. The outermost are pushed by 0.75 of the distance to the neighbouring palette
  // colour, the inner ones by half of that.
  EXPECT_EQ(tube.get_edge_count(), 2);
  EXPECT_TRUE(same(tube.layer_color(2), c[0]));
  EXPECT_TRUE(same(tube.layer_color(10), c[3]));
  EXPECT_TRUE(same(tube.layer_color(0), away(c[0], c[1], 0.75f)));
  EXPECT_TRUE(same(tube.layer_color(1), away(c[0], c[1], 0.375f)));
  EXPECT_TRUE(same(tube.layer_color(11), away(c[3], c[2], 0.375f)));
  EXPECT_TRUE(same(tube.layer_color(12), away(c[3], c[2], 0.75f)));
  for (int j : {0, 1, 11, 12})
    for (int k = std::max(0, j - 1); k <= std::min(12, j + 1); ++k)
      if (k != j) {
        // Compares each pushed colour with both neighbours, such as 11 with 10 and 12, so two that
        // fell together would be found.
        EXPECT_FALSE(same(tube.layer_color(j), tube.layer_color(k))) << j << " " << k;
      }
  EXPECT_FALSE(same(tube.layer_color(0), tube.layer_color(12)));
  // Out-of-range indices take the nearest end.
  EXPECT_TRUE(same(tube.layer_color(-1), tube.layer_color(0)));
  EXPECT_TRUE(same(tube.layer_color(40), tube.layer_color(12)));
}

// A headless frame of widgets over a plain background.
struct Screen {
  // The options are filled in a lambda because the driver takes them when it is constructed.
  engine::AppDriver driver{[] {
    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    return options;
  }()};
  Color background = Color::from_rgba8(0x17, 0x17, 0x17);

  Screen() {
    // EXPECT and not ASSERT, since a fatal assertion returns from the function, which GoogleTest
    // does not allow in a constructor.
    EXPECT_TRUE(driver.init());
    driver.viewport().set_clear_color(background);
  }
  template <typename T>
  T* add(std::unique_ptr<T> node) {
    // The tree takes ownership. The returned pointer is for access only and must not be used after
    // the Screen is gone.
    return driver.tree().get_root()->add_child(std::move(node));
  }
  engine::Image shot() {
    // The frame has to run before the read, so that changes made since the last shot are in the
    // picture.
    driver.step();
    return driver.device()->screenshot();
  }
};

TEST(LiquidTubeDrawTest, AFractionalLevelAndAnOverrideColourArePainted) {
  Screen screen;
  auto palette = engine::make_ref<Palette>();
  auto* tube = screen.add(std::make_unique<LiquidTube>());
  tube->set_position({100, 100});
  tube->set_size({90, 228});
  tube->setup(4);
  tube->setup_color_span(4);
  tube->apply_palette(palette);
  tube->set_layers({0, 1});
  // Two layers of colour 3 arrive: one whole layer and half of the next are drawn so far.
  const Color red = Color::from_rgba8(250, 20, 20);
  // The level is counted in layers from the bottom: 3.5 of 4 leaves half a layer of 50 empty, so
  // the surface is at 20 + 25 = 45.
  tube->begin_pour_visual({0, 1, 3, 3}, 3.5f);
  tube->set_top_override(red, 2);
  const engine::Image shot = screen.shot();
  // Takes points in the tube's own space and adds its position, which holds only while the tube is
  // not rotated.
  auto at = [&](float x, float y) { return shot.get_pixel(100 + int(x), 100 + int(y)); };
  // The glass lays its outline colour at 0.06 over everything inside it.
  auto glazed = [&](Color c) { return c.lerp(palette->icon_color, 0.06f); };
  // Layers are (228 - 28) / 4 = 50 high; layer i spans 20 + (3 - i) * 50 down 50.
  EXPECT_TRUE(near(at(45, 195), glazed(tube->layer_color(0)))) << "bottom layer";
  EXPECT_TRUE(near(at(45, 145), glazed(tube->layer_color(1)))) << "second layer";
  EXPECT_TRUE(near(at(45, 95), glazed(red))) << "the whole arriving layer";
  EXPECT_TRUE(near(at(45, 50), glazed(red))) << "the half layer, 45 to 70";
  EXPECT_TRUE(near(at(45, 40), glazed(screen.background))) << "above the level";
  // The bottom band reaches 4 above the bottom with round lower corners, like the glass.
  EXPECT_TRUE(near(at(45, 222), glazed(tube->layer_color(0))));
  // Inside the tube's 90 by 228 box but outside the rounded corner, so the plain background is
  // expected, without the glass tint. A square corner would cover this point.
  EXPECT_TRUE(near(at(5, 224), screen.background, 0.04f));
  // The cap in the outline colour, then in the selected colour.
  EXPECT_TRUE(near(at(45, 6), palette->icon_color));
  tube->set_selected(true);
  EXPECT_TRUE(near(screen.shot().get_pixel(145, 106), palette->color_2));
}

TEST(LiquidTubeDrawTest, WithoutAPaletteEveryLayerIsTheSameColour) {
  Screen screen;
  auto* tube = screen.add(std::make_unique<LiquidTube>());
  tube->set_position({100, 100});
  tube->set_size({90, 176});
  tube->setup(3);
  // Three different colour numbers, so equal pixels show that the number has no effect without a
  // palette.
  tube->set_layers({0, 3, 2});
  // Layers here are (176 - 28) / 3, about 49.3 high, so the sampled rows 44, 93 and 142 below the
  // tube's top fall near the middle of each layer.
  const engine::Image shot = screen.shot();
  const Color outline = Color::from_rgba8(0xdf, 0xdf, 0xdf);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(near(shot.get_pixel(145, 100 + 20 + 49 * i + 24),
                     LiquidTube::NO_PALETTE_COLOR.lerp(outline, 0.06f)))
        << i;
}

TEST(LiquidStreamDrawTest, DrawsItsCurveAndNothingWhenNotStartedOrReceded) {
  struct Case {
    float progress, tail;
    bool draws;
  };
  // In the last case 0.04 is just under 1/24, about 0.0417, so the stream has not yet grown by one
  // whole band. In the third the tail has caught up with the front.
  for (const Case& c :
       {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}, Case{0.04f, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.progress << " " << c.tail);
    Screen screen;
    auto* stream = screen.add(std::make_unique<LiquidStream>());
    stream->set_position({30, 40});  // screen points are mapped into its own space
    stream->place({200, 300}, {400, 600});
    stream->set_progress(c.progress);
    stream->set_tail(c.tail);
    const engine::Image shot = screen.shot();
    int painted = 0;
    // Looks at every second pixel in both directions, which is enough to tell a painted stream
    // from an empty screen.
    for (int y = 0; y < 1280; y += 2)
      for (int x = 0; x < 720; x += 2)
        painted += near(shot.get_pixel(x, y), screen.background) ? 0 : 1;
    EXPECT_EQ(painted > 0, c.draws) << painted;
    if (!c.draws) continue;
    // Half a band past the twelfth, so the point is in the middle of a band and not on a seam.
    // point_at gives screen coordinates, so the node's own position is not added. The expected
    // colour is a single blend; bands overlapping here would paint it stronger.
    const Vector2 mid = stream->point_at(12.5f / 24);  // inside one band
    EXPECT_TRUE(near(shot.get_pixel(int(mid.x), int(mid.y)),
                     screen.background.lerp(stream->get_color(), LiquidStream::ALPHA)));
    EXPECT_FALSE(near(shot.get_pixel(399, 600), screen.background)) << "the splash";
  }
}

// The tubes of an easy and a hard deal and a pour with its stream, in the default palette, saved
// as a picture (to $LIQUID_WIDGETS_SCREENSHOT when set, else liquid_sort_widgets.png in the build
// folder) so their look can be reviewed.
TEST(LiquidWidgetsScreenshotTest, DealsAndAPour) {
  Screen screen;
  const auto palette = engine::make_ref<Palette>();
  screen.background = palette->background_color;
  // The Screen has already passed its first background to the viewport, so changing the member
  // alone would not change the picture.
  screen.driver.viewport().set_clear_color(screen.background);
  engine::Random random(2024);
  auto add_tube = [&](const LiquidModel& model, int i, Vector2 at, Vector2 size) {
    auto* tube = screen.add(std::make_unique<LiquidTube>());
    tube->set_position(at);
    tube->set_size(size);
    tube->setup(model.capacity);
    // The span is the number of colours in the deal, which is one per tube that is not left empty:
    // four on an easy board.
    tube->setup_color_span(model.tubes_count() - LiquidModel::EMPTY_TUBES);
    tube->apply_palette(palette);
    tube->set_layers(model.tubes[size_t(i)]);
    tube->tube_index = i;
    tube->tube_count = int(model.tubes.size());
    return tube;
  };
  const LiquidModel easy = LiquidModel::new_board(Difficulty::EASY, random);
  for (int i = 0; i < 6; ++i) {
    LiquidTube* tube = add_tube(easy, i, {30 + 114.0f * float(i), 60}, {90, 176});
    if (i == 1) tube->set_selected(true);
    if (i == 4) tube->set_valid_target(true);
  }
  const LiquidModel hard = LiquidModel::new_board(Difficulty::HARD, random);
  for (int i = 0; i < 15; ++i) {
    // Eight tubes go in the first row and seven in the second. The shift by 42, half a column,
    // centres the shorter row: it leaves 76 free on both sides, the first row 34.
    const int row = i / 8, col = i % 8;
    add_tube(hard, i, {34 + 84.0f * float(col) + 42.0f * float(row), 290 + 320.0f * float(row)},
             {64, 280});
  }
  // A moderate pour of two layers of colour 5, halfway through.
  LiquidModel moderate(Difficulty::MODERATE);
  moderate.tubes = {{0, 3, 5, 5}, {7, 1}};
  LiquidTube* target = add_tube(moderate, 1, {440, 1040}, {90, 228});
  // The levels of both tubes match one moment of the pour: the target has risen from 2 to 2.9 and
  // the source has fallen from 4 to 3.1, so the total stays 6.
  target->begin_pour_visual({7, 1, 5, 5}, 2.9f);
  target->set_top_override(target->layer_color(5), 2);
  LiquidTube* source = add_tube(moderate, 0, {250, 905}, {90, 228});
  source->begin_pour_visual({0, 3, 5, 5}, 3.1f);
  // Must come before the stream is placed, since the rim moves with the rotation; read earlier, it
  // would start the stream at the upright rim.
  source->set_rotation(0.45f * source->tilt_toward(target->rim_global_pos()));
  auto* stream = screen.add(std::make_unique<LiquidStream>());
  stream->apply_palette(palette);
  stream->set_color(source->layer_color(5));
  stream->place(source->rim_global_pos(), target->surface_world_pos());
  const engine::Image shot = screen.shot();
  // A variable that is set but empty counts as unset, so the path is not empty.
  const char* env = std::getenv("LIQUID_WIDGETS_SCREENSHOT");
  const std::string path =
      env && *env ? std::string(env) : std::string(APP_BINARY_DIR) + "/liquid_sort_widgets.png";
  EXPECT_TRUE(shot.save_png(path)) << path;
  // The stream leaves the source's rim, which the tilt has swung towards the target.
  EXPECT_GT(source->rim_global_pos().x, 250 + 45);
}

}  // namespace
}  // namespace app
