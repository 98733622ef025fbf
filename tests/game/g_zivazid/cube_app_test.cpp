// The cube in the whole app headless: a picture of it mid-song with lit notes, drawn over the
// palette's background with the free note skin (ZIVAZID_SCREENSHOT_DIR names its folder, else
// the build folder's screenshots/), and taps on the screen that reach the cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/draw_cache.h"
#include "engine/render/render_device.h"
#include "engine/render/texture.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/scene2d/polygon_2d.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/skins/skin_loader.h"
#include "support/app_test.h"
#include "support/image_compare.h"
#include "tests/game/g_zivazid/cube_scene.h"

namespace app::testing {
namespace {

class ZivazidCubeAppTest : public testsupport::AppTest {
 protected:
  bool draw_frames() const override { return true; }
  // A stage at the screen's centre over a backdrop of `color` filling the 720 × 1280 screen.
  engine::Node2D* stage_over(engine::Color color) {
    const engine::Vector2 size(720, 1280);
    auto* backdrop = root()->add_new_child<engine::Polygon2D>("Backdrop");
    backdrop->set_polygon({{0, 0}, {size.x, 0}, size, {0, size.y}});
    backdrop->set_color(color);
    auto* stage = root()->add_new_child<engine::Node2D>("Stage");
    stage->set_position(size / 2);
    return stage;
  }
};

TEST_F(ZivazidCubeAppTest, TheCubeMidSongWithLitNotes) {
  ZivazidSongSkin::register_type();
  engine::AudioServer audio;
  auto* stage = stage_over(PaletteManager::instance()->get_palette_in_force()->background_color);
  CubeScene scene(audio, stage, [this] { frames(1); });

  auto skin = SkinLoader::load("res://resources/skins/g_zivazid/4_note_light_blue.json");
  ASSERT_TRUE(skin);
  auto notes = std::dynamic_pointer_cast<TextureGroup>(skin->resource);
  ASSERT_TRUE(notes);
  auto script = ZivazidScript::load("res://game/g_zivazid/scripts/lantern_run_hard.json");
  ASSERT_TRUE(script && script->music_info);
  scene.start(script, notes);
  // Press the notes as they come, so the picture shows bursts next to lit cells.
  scene.each_frame = [&scene] {
    for (int id = 1; id <= ZivazidCell::kCount; ++id) {
      ZivazidCell* c = scene.cube->get_cell(id);
      if (c->is_pending() && scene.cube->playhead() >= c->get_pending_time())
        scene.cube->handle_cell(ZivazidCell::Id(id));
    }
  };
  // Mid-song, a few frames after a hit, with at least two notes lit.
  auto lit = [&scene] {
    int n = 0;
    for (int id = 1; id <= ZivazidCell::kCount; ++id) n += scene.cube->get_cell(id)->is_pending();
    return n;
  };
  int last_hit = -100;
  size_t seen = 0;
  ASSERT_TRUE(scene.until(
      [&] {
        if (scene.reports.size() > seen) last_hit = scene.frame;
        seen = scene.reports.size();
        return scene.cube->playhead() >= 24 && scene.frame - last_hit == 8 && lit() >= 3;
      },
      60));

  engine::Image image = driver->device()->screenshot();
  ASSERT_FALSE(image.is_empty());
  const char* out = std::getenv("ZIVAZID_SCREENSHOT_DIR");
  const std::string dir_name = out ? out : "screenshots";
  std::filesystem::create_directories(dir_name);
  EXPECT_TRUE(image.save_png(dir_name + "/g_zivazid_cube.png"));
  root()->remove_child(stage);
}

// A square note picture of 128 px, written here: a rounded base, a translucent highlight and a
// rim, so layers overlap with soft edges.
engine::Ref<engine::Texture> note_layer(const char* shape) {
  const std::string svg =
      std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128">)") + shape +
      "</svg>";
  return engine::Texture::from_svg_text(svg, 128, 128);
}

TEST_F(ZivazidCubeAppTest, NotesLookTheSameWithOrWithoutTheKeptPictureAndFollowThePalette) {
  ZivazidSongSkin::register_type();
  engine::AudioServer audio;
  auto* stage = stage_over(engine::Color(0.2f, 0.1f, 0.3f));
  CubeScene scene(audio, stage, [this] { frames(1); });
  engine::CanvasDrawer* drawer = engine::CanvasDrawer::of(&tree());
  ASSERT_TRUE(drawer);

  auto shipped = SkinLoader::load("res://resources/skins/g_zivazid/4_note_light_blue.json");
  ASSERT_TRUE(shipped);
  auto tinted = engine::make_ref<TextureGroup>();
  tinted->layers.push_back(engine::make_ref<TextureLayer>(
      note_layer(R"(<rect x="10" y="10" width="108" height="108" rx="26" fill="#fff"/>)"),
      int(Palette::COLOR_3)));
  tinted->layers.push_back(engine::make_ref<TextureLayer>(
      note_layer(R"(<circle cx="64" cy="48" r="30" fill="#fff" opacity="0.6"/>)"),
      int(TextureLayer::DEFAULT)));
  tinted->layers.push_back(engine::make_ref<TextureLayer>(
      note_layer(R"(<rect x="8" y="8" width="112" height="112" rx="28" fill="none" )"
                 R"(stroke="#fff" stroke-opacity="0.8" stroke-width="8"/>)"),
      int(Palette::COLOR_1)));

  // Notes part-way and fully lit, a flash fading and idle cells; drawn with the kept pictures,
  // then without any.
  auto shots = [&](const engine::Ref<TextureGroup>& notes) {
    scene.cube->reset(nullptr, notes);
    scene.cube->get_cell(ZivazidCell::L_BL)->play(10);
    scene.frames(12);
    scene.cube->get_cell(ZivazidCell::L_T)->play(10);
    scene.cube->get_cell(ZivazidCell::R_TR)->trigger();
    scene.frames(24);
    scene.cube->get_cell(ZivazidCell::M_T)->play(10);
    scene.cube->get_cell(ZivazidCell::R_BL)->play(10);
    scene.frames(9);
    std::pair<engine::Image, engine::Image> out;
    out.first = drawer->capture();
    engine::set_draw_cache_enabled(false);
    out.second = drawer->capture();
    engine::set_draw_cache_enabled(true);
    return out;
  };
  // The kept picture rounds to 8 bits; and where the software renderer blends a translucent layer
  // twice (a few pixels on a quad's diagonal), the opaque stack shows it once.
  auto same = [](const engine::Image& kept, const engine::Image& drawn) {
    ASSERT_EQ(kept.get_width(), drawn.get_width());
    ASSERT_EQ(kept.get_height(), drawn.get_height());
    const testsupport::Difference d = testsupport::compare(drawn, kept);
    EXPECT_LT(d.mean, 0.05);
    EXPECT_EQ(d.inside, 0);
    EXPECT_LT(d.edges, 40.0 / (720 * 1280));
  };
  for (const auto& notes : {std::dynamic_pointer_cast<TextureGroup>(shipped->resource), tinted}) {
    ASSERT_TRUE(notes);
    const auto [kept, drawn] = shots(notes);
    ASSERT_FALSE(kept.is_empty());
    same(kept, drawn);
  }
  // A palette change reaches the tinted layers at the next reset, kept picture included.
  const auto before = shots(tinted).first;
  PaletteManager::instance()->set_color(Palette::COLOR_3, engine::Color(0.9f, 0.4f, 0.1f));
  const auto [kept, drawn] = shots(tinted);
  EXPECT_EQ(scene.cube->get_cell(ZivazidCell::L_BL)->layer_materials()[0]->get_color("modulate"),
            engine::Color(0.9f, 0.4f, 0.1f));
  same(kept, drawn);
  EXPECT_GT(testsupport::compare(before, kept).inside, 1000.0 / (720 * 1280))
      << "the new colour shows";
  root()->remove_child(stage);
}

TEST_F(ZivazidCubeAppTest, NoteLayersAreTintedAndTapsOnTheScreenPressTheCellUnderThem) {
  engine::AudioServer audio;
  auto* stage = root()->add_new_child<engine::Node2D>("Stage");
  stage->set_position({360, 640});
  CubeScene scene(audio, stage, [this] { frames(1); });
  // Each note layer takes its tint from the palette in force when the skin is drawn.
  auto group = engine::make_ref<TextureGroup>();
  for (int tint : {int(TextureLayer::CYAN), int(TextureLayer::DEFAULT), 9})
    group->layers.push_back(engine::make_ref<TextureLayer>(
        engine::Texture::from_svg_text(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4"
            height="4"><rect width="4" height="4" fill="#fff"/></svg>)",
                                       4, 4),
        tint));
  scene.cube->reset(nullptr, group);
  const auto& palette = PaletteManager::instance()->get_palette_in_force();
  const auto& layers = scene.cube->get_cell(ZivazidCell::R_BR)->layer_materials();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0]->get_color("modulate"), palette->get_color(TextureLayer::CYAN));
  EXPECT_EQ(layers[1]->get_color("modulate"), engine::colors::kWhite);
  EXPECT_EQ(layers[2]->get_color("modulate"), engine::colors::kWhite);
  scene.frames(1);
  for (ZivazidCell::Id id : {ZivazidCell::L_BL, ZivazidCell::R_T, ZivazidCell::M_B}) {
    ZivazidCell* cell = scene.cube->get_cell(id);
    cell->play(0);
    scene.reports.clear();
    input().tap(stage->get_position() + cell->get_position());
    scene.frames(2);
    ASSERT_EQ(scene.reports.size(), 1u) << ZivazidCell::get_name(id);
    EXPECT_EQ(scene.reports[0].cell, id);
    EXPECT_EQ(scene.reports[0].accuracy, ZivazidCell::PERFECT);
  }
  root()->remove_child(stage);
}

}  // namespace
}  // namespace app::testing
