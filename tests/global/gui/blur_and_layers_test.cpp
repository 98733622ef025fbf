// The blur backdrop's strength parameter and its web fallback; layered pictures tinted slot by
// slot from the palette, read from their data form and drawn in order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/os/os.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/ui/panel.h"
#include "global/gui/blur_rect.h"
#include "global/gui/texture_group.h"
#include "global/services/palettes/palette.h"
#include "gui_fixture.h"

namespace app::testing {
namespace {

using engine::Color;

// The strength lives in the material's "lod" parameter and the rect keeps no copy of its own, so
// get_lod and the material must agree after a write.
TEST(BlurRect, LodIsTheMaterialsParameter) {
  BlurRect blur;
  EXPECT_FLOAT_EQ(blur.get_lod(), 0) << "unset";
  blur.set_lod(2.5f);
  EXPECT_FLOAT_EQ(blur.get_lod(), 2.5f);
  EXPECT_DOUBLE_EQ(blur.get_material()->get_float("lod"), 2.5);
  // Without a material get_lod falls back to 0, and a later set_lod must neither crash nor
  // remember its value.
  blur.set_material(nullptr);
  EXPECT_FLOAT_EQ(blur.get_lod(), 0);
  blur.set_lod(3);  // nothing to set
  EXPECT_FLOAT_EQ(blur.get_lod(), 0);
}

// The veil is held to the range 0 to 1: a strength of 0 or below gives 0, one of FULL_LOD or above
// gives 1.
TEST(BlurRect, TheVeilGrowsWithTheStrength) {
  EXPECT_FLOAT_EQ(BlurMaterial::veil_for_lod(0), 0);
  EXPECT_FLOAT_EQ(BlurMaterial::veil_for_lod(-1), 0);
  EXPECT_FLOAT_EQ(BlurMaterial::veil_for_lod(BlurMaterial::FULL_LOD), 1);
  EXPECT_FLOAT_EQ(BlurMaterial::veil_for_lod(100), 1);
  float last = 0;
  // Between the two ends the curve must rise strictly, so a flat stretch fails as well as a dip.
  // The step of 0.25 is exact in binary, so the loop gathers no rounding error on its way to
  // FULL_LOD.
  for (double lod = 0.25; lod < BlurMaterial::FULL_LOD; lod += 0.25) {
    const float v = BlurMaterial::veil_for_lod(lod);
    EXPECT_GT(v, last) << lod;
    last = v;
  }
}

class BlurRectWeb : public GuiTest {
 protected:
  // The platform name is shared by the whole process. Resetting it here, which also happens after
  // a failed expectation, keeps "Web" from reaching the tests that run later.
  void TearDown() override { engine::os().reset_for_tests(); }
};

TEST_F(BlurRectWeb, OnTheWebItHidesAndDropsItsMaterial) {
  // Made before the name changes, this rect keeps its picture and material even though the checks
  // run under "Web": the platform is not looked up again by the getters.
  auto* here = make<BlurRect>();
  engine::os().set_name("Web");
  auto* web = make<BlurRect>();
  EXPECT_TRUE(here->is_visible());
  EXPECT_NE(here->get_material(), nullptr);
  EXPECT_FALSE(web->is_visible());
  EXPECT_EQ(web->get_material(), nullptr);
  EXPECT_FLOAT_EQ(web->get_lod(), 0);
}

TEST(TextureLayer, TintIsThePalettesColourOfTheSlotAndWhiteForNone) {
  auto palette = engine::make_ref<Palette>();
  const Color white = engine::colors::kWhite;
  // The expected colours are copied out of the palette as the table is built, so changing the
  // palette afterwards does not change them. Slots 7 and -2 stand for numbers outside the known
  // slots, which fall back to white.
  const struct {
    int slot;
    Color expected;
  } cases[] = {
      {TextureLayer::DEFAULT, white},
      {TextureLayer::PINK, palette->color_1},
      {TextureLayer::YELLOW, palette->color_2},
      {TextureLayer::CYAN, palette->color_3},
      {TextureLayer::BLUE, palette->color_4},
      {TextureLayer::TEXT, palette->text_color},
      {TextureLayer::ICON, palette->icon_color},
      {TextureLayer::BACKGROUND, palette->background_color},
      {7, white},
      {-2, white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    TextureLayer layer(nullptr, c.slot);
    EXPECT_EQ(layer.get_tint(palette.get()), c.expected);
    // Without a palette every slot in the table is white, the valid ones included.
    EXPECT_EQ(layer.get_tint(nullptr), white);
  }
  // Whatever the palette, none stays white.
  palette->color_1 = Color(0, 0, 0);
  EXPECT_EQ(TextureLayer(nullptr, -1).get_tint(palette.get()), white);
}

TEST(TextureGroup, ReadsLayersInlineByNameAndFromFiles) {
  TextureGroup::register_type();
  // The capture has to be open before from_data runs, since the messages checked below are logged
  // while the layers are read.
  engine::LogCapture log;
  engine::Dictionary data = engine::parse_json_object(R"({
      "type": "TextureGroup",
      "layers": [
        {"texture": "res://a.svg", "color": 3},
        {"texture": "res://b.svg", "color": "Background"},
        {"texture": "res://c.svg"},
        {"texture": "res://d.svg", "color": "Purple"},
        42,
        "res://no/such/layer.json"
      ]})");
  auto group = TextureGroup::from_data(data, "res://test_group.json");
  // Two of the six entries are dropped and the other four keep their order. The assertion stops
  // the test here on a wrong count, because the lines below index up to layers[3].
  ASSERT_EQ(group->layers.size(), 4u);
  EXPECT_EQ(group->layers[0]->texture_path, "res://a.svg");
  EXPECT_EQ(group->layers[0]->color, TextureLayer::BLUE);
  EXPECT_EQ(group->layers[1]->color, TextureLayer::BACKGROUND);
  EXPECT_EQ(group->layers[2]->color, TextureLayer::DEFAULT);
  EXPECT_EQ(group->layers[3]->color, TextureLayer::DEFAULT) << "an unknown name keeps none";
  EXPECT_TRUE(log.contains("unknown colour \"Purple\""));
  // The number in the message is the position in the data's list, counted from zero, so 42 is
  // entry 4 and the missing file entry 5.
  EXPECT_TRUE(log.contains("layer 4 is neither a layer nor a path"));
  EXPECT_TRUE(log.contains("layer 5 (res://no/such/layer.json) is not a texture layer"));

  // A round trip: a slot that was read by name must come back as the same slot, whatever form
  // to_data writes it in.
  engine::Dictionary out;
  ASSERT_TRUE(group->to_data(out));
  auto again = TextureGroup::from_data(out, "res://again.json");
  ASSERT_EQ(again->layers.size(), 4u);
  EXPECT_EQ(again->layers[1]->color, TextureLayer::BACKGROUND);
  EXPECT_EQ(again->layers[1]->texture_path, "res://b.svg");
}

// Draws a group over its rect in a palette.
class GroupView : public engine::Control {
 public:
  GroupView(engine::Ref<TextureGroup> group, engine::Ref<Palette> palette)
      : Control("GroupView"), group(std::move(group)), palette(std::move(palette)) {}
  void _draw(engine::Canvas& canvas) override {
    // The rect starts at the origin because drawing is in the control's own coordinates. The
    // palette goes in as a plain pointer, which the view's own reference keeps valid.
    group->draw(canvas, engine::Rect2({}, get_size()), palette.get());
  }
  engine::Ref<TextureGroup> group;
  engine::Ref<Palette> palette;
};

// A headless app that draws its frames, at the design size.
engine::AppOptions drawn_headless() {
  // Headless alone would leave nothing to look at; the tests below read pixels from screenshots,
  // at the same coordinates at which they place their nodes.
  engine::AppOptions options;
  options.headless = true;
  options.window_size = {720, 1280};
  return options;
}

TEST(TextureGroup, DrawsLayersFirstToLastEachInItsColour) {
  engine::AppDriver driver(drawn_headless());
  ASSERT_TRUE(driver.init());
  // A full white square below, a white left half above it.
  engine::Image full(16, 16, engine::colors::kWhite);
  // Columns 0 to 7 are white and 8 to 15 transparent. Stretched over 160 units the border falls at
  // x = 80, so the samples at 40 and 120 sit in the middle of each half, away from any filtering
  // at the edge.
  engine::Image half(16, 16, engine::colors::kTransparent);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) half.set_pixel(x, y, engine::colors::kWhite);
  auto group = engine::make_ref<TextureGroup>();
  group->layers.push_back(
      engine::make_ref<TextureLayer>(engine::Texture::create(full), int(TextureLayer::BLUE)));
  group->layers.push_back(
      engine::make_ref<TextureLayer>(engine::Texture::create(half), int(TextureLayer::DEFAULT)));
  auto palette = engine::make_ref<Palette>();
  auto* view = driver.tree().get_root()->add_child(std::make_unique<GroupView>(group, palette));
  view->set_position({0, 0});
  view->set_size({160, 160});
  driver.step();
  engine::Image shot = driver.device()->screenshot();
  // A tolerance of 0.02 is about 5 steps of 255 and allows for rounding in the 8-bit picture.
  // Alpha is not compared.
  auto near = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f &&
           std::abs(a.b - b.b) < 0.02f;
  };
  EXPECT_TRUE(near(shot.get_pixel(40, 80), engine::colors::kWhite)) << "the top layer, untinted";
  EXPECT_TRUE(near(shot.get_pixel(120, 80), palette->color_4)) << "the bottom layer in blue";
}

TEST(BlurRect, BlursWhatLiesUnderItOnceAsItsStrengthSays) {
  engine::AppDriver driver(drawn_headless());
  ASSERT_TRUE(driver.init());
  // Black on the left, white on the right, a clear blur on top of both.
  auto* black = driver.tree().get_root()->add_child(
      std::make_unique<engine::ColorRect>("Black", engine::colors::kBlack));
  black->set_size({100, 100});
  auto* white = driver.tree().get_root()->add_child(
      std::make_unique<engine::ColorRect>("White", engine::colors::kWhite));
  white->set_position({100, 0});
  white->set_size({100, 100});
  auto* blur = driver.tree().get_root()->add_child(std::make_unique<BlurRect>());
  // A transparent colour keeps the rect from tinting the picture, so the black and white beneath
  // can be measured directly.
  blur->set_color(engine::colors::kTransparent);
  blur->set_size({200, 100});
  // Each call steps one frame before it reads, so a change made just before the call is in the
  // picture. Everything drawn is grey, so the red channel is enough.
  auto row = [&](int y) {
    driver.step();
    engine::Image shot = driver.device()->screenshot();
    std::vector<float> r;
    for (int x = 0; x < 200; ++x) r.push_back(shot.get_pixel(x, y).r);
    return r;
  };
  std::vector<float> sharp = row(50);
  EXPECT_FLOAT_EQ(sharp[99], 0) << "no strength, no blur";
  EXPECT_FLOAT_EQ(sharp[100], 1);
  struct Case {
    float lod;
    int reach;  // pixels from the edge the blur spreads at least
  } cases[] = {{1, 1}, {3, 3}, {5, 12}};
  int last_width = 0;
  for (const Case& c : cases) {
    blur->set_lod(c.lod);
    const std::vector<float> r = row(50);
    // The width must grow from case to case. As last_width starts at 0, even the weakest blur has
    // to leave at least one grey pixel.
    int width = 0;  // pixels neither black nor white
    for (float v : r) width += v > 0.02f && v < 0.98f;
    // The edge lies between pixels 99 and 100. For a reach of 12 this looks at pixel 88, which
    // must have picked up some white, and the next line at pixel 111, which must have lost some.
    EXPECT_GT(r[100 - c.reach], 0.01f) << c.lod;
    EXPECT_LT(r[99 + c.reach], 0.99f) << c.lod;
    EXPECT_NEAR(r[5], 0, 0.02f) << "flat areas stay as they are, lod " << c.lod;
    EXPECT_NEAR(r[195], 1, 0.02f) << c.lod;
    EXPECT_GT(width, last_width) << "a stronger blur spreads wider, lod " << c.lod;
    last_width = width;
  }
  // Later frames reuse the blurred picture instead of reading the screen again.
  auto* material = dynamic_cast<BlurMaterial*>(blur->get_material().get());
  ASSERT_NE(material, nullptr);
  // Reads the material's stored picture rather than the screen, near its right border where the
  // white rect lies. Without a texture it gives -1, which fails each of the comparisons below.
  auto right_of_blurred = [&] {
    const engine::Texture* t = material->get_blurred_texture();
    return t ? t->get_image().get_pixel(t->get_width() - 2, t->get_height() / 2).r : -1.0f;
  };
  EXPECT_NEAR(right_of_blurred(), 1, 0.02f);
  white->set_color(Color(0.5f, 0.5f, 0.5f));
  // Called only for the frame it steps; the row itself is not used.
  row(50);
  EXPECT_NEAR(right_of_blurred(), 1, 0.02f) << "read once, not every frame";
  // No frame is stepped between hiding and showing, so the change of visibility alone must make
  // the material read the screen again.
  blur->hide();
  blur->show();
  row(50);
  EXPECT_NEAR(right_of_blurred(), 0.5f, 0.02f) << "shown again, it reads again";
}

}  // namespace
}  // namespace app::testing
