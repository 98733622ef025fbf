// Animated sprites: timing against the time scale and pause, finishing, and the SpriteFrames
// resource with its errors.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/scene2d/animated_sprite_2d.h"
#include "engine/scene2d/scene_fixture.h"
#include "support/temp_user_dir.h"

namespace engine::testing {
namespace {

// The tests drive sprites through fixture frames of 1/60 s and compare the frame index, the
// texture and two signal counters with values worked out from the animation's speed. One fixture
// builds its animations in code; the other writes a sprite sheet, a texture and JSON files to a
// temporary directory and loads them through ResourceLoader. Rendered colours then tie a loaded
// cell to what appears on screen.
Ref<Texture> solid(Color c, int w = 8, int h = 8) {
  return Texture::create(Image(w, h, c));
}

class AnimatedSpriteTest : public SceneFixture {
 protected:
  // Gives the animation one texture per frame, with red rising by 0.1, so comparing texture
  // pointers tells the frames apart. The counters belong to the fixture and add up over all
  // sprites made here, so a test that makes several must reset them or allow for earlier counts.
  AnimatedSprite2D* sprite(int frames, double fps, bool loop) {
    auto sf = make_ref<SpriteFrames>();
    auto& anim = sf->add_animation("run", fps, loop);
    for (int i = 0; i < frames; ++i) anim.frames.push_back({solid({i / 10.f, 0, 0, 1}), {}});
    auto* s = add<AnimatedSprite2D>(root(), "dino");
    s->set_sprite_frames(sf);
    s->frame_changed.connect([this] { ++changes; });
    s->animation_finished.connect([this] { ++finished; });
    return s;
  }
  int changes = 0, finished = 0;
};

TEST_F(AnimatedSpriteTest, FollowsTheTimeScaleAndStandsStillWhilePaused) {
  struct Case {
    double time_scale;
    bool paused;
    int frame;
  };
  // At 10 fps, 0.3 s makes 3 steps. Scale 2 doubles that to 6, still below the 8 frames, so
  // nothing wraps; scale 0.5 gives 1.5 steps, which shows frame 1; paused gives 0.
  const Case cases[] = {{1.0, false, 3}, {2.0, false, 6}, {0.5, false, 1}, {1.0, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.time_scale << " paused " << c.paused);
    AnimatedSprite2D* s = sprite(8, 10, true);
    s->play("run");
    tree.set_time_scale(c.time_scale);
    tree.set_paused(c.paused);
    frame(18);  // 0.3 s
    EXPECT_EQ(s->get_frame(), c.frame);
    // One signal per step, and none for starting on frame 0.
    EXPECT_EQ(changes, c.frame);
    EXPECT_EQ(s->get_texture(),
              s->get_sprite_frames()->find("run")->frames[size_t(c.frame)].texture);
    // The tree is shared by the cases, so pause and scale go back to normal before the next sprite
    // is made.
    tree.set_paused(false);
    tree.set_time_scale(1);
    s->queue_free();
    frame();
    // Reset after the frame that carries out the queued deletion, so a last signal from the old
    // sprite cannot leak into the next case.
    changes = 0;
  }
}

TEST_F(AnimatedSpriteTest, LoopsOrFinishesOnce) {
  AnimatedSprite2D* s = sprite(3, 10, false);
  s->play("run");
  // One second is time for ten steps, but the three frames are used up after 0.3 s; the sprite
  // must then hold the last one and signal once.
  frame(60);
  EXPECT_EQ(s->get_frame(), 2);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(s->is_playing());
  s->play();  // a finished animation starts again
  EXPECT_EQ(s->get_frame(), 0);
  // Six frames are 0.1 s, one step at 10 fps.
  frame(6);
  EXPECT_EQ(s->get_frame(), 1);

  s->stop();
  frame(30);
  EXPECT_EQ(s->get_frame(), 1);
  // An index past the end is clamped to the last frame, 2, even while stopped.
  s->set_frame(99);
  EXPECT_EQ(s->get_frame(), 2);

  AnimatedSprite2D* looping = sprite(3, 10, true);
  looping->play("run");
  frame(60);
  // The 1 was counted by the first sprite, which shares this counter.
  EXPECT_EQ(finished, 1) << "a looping animation never finishes";
  EXPECT_EQ(looping->get_frame(), 1);  // ten steps over three frames
}

class SpriteFramesFileTest : public SceneFixture {
 protected:
  SpriteFramesFileTest() {
    // Registered before any load, so that the loader can resolve the "SpriteFrames" type named in
    // the JSON.
    SpriteFrames::register_type();
    // A 2 x 2 sheet of coloured cells, and two whole textures.
    Image sheet(20, 20, colors::kWhite);
    const Color cells[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    // Cells are numbered row by row: i = 3 gives column 1, row 1, so yellow fills the pixels from
    // (10, 10).
    for (int i = 0; i < 4; ++i)
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) sheet.set_pixel(i % 2 * 10 + x, i / 2 * 10 + y, cells[i]);
    sheet.save_png(dir.file("sheet.png"));
    Image(4, 4, colors::kWhite).save_png(dir.file("a.png"));
  }
  std::string write(const std::string& name, const std::string& json) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(dir.file(name)) << json;
    return dir.file(name);
  }
  testsupport::TempUserDir dir;
};

TEST_F(SpriteFramesFileTest, LoadsSheetCellsAndTexturesAndDrawsTheCell) {
  // Three ways to give frames: cell numbers in a sheet, paths of whole textures, and a sheet with
  // no list.
  const std::string path = write("dino.json", R"({"type": "SpriteFrames", "animations": {
      "run": {"fps": 10, "sheet": ")" + dir.file("sheet.png") +
                                                  R"(", "hframes": 2, "vframes": 2,
              "frames": [3, 1]},
      "idle": {"loop": false, "frames": [")" + dir.file("a.png") +
                                                  R"("]},
      "all": {"sheet": ")" + dir.file("sheet.png") +
                                                  R"(", "hframes": 2, "vframes": 2}}})");
  auto sf = ResourceLoader::load_as<SpriteFrames>(path);
  ASSERT_TRUE(sf);
  ASSERT_EQ(sf->animations().size(), 3u);
  const auto* run = sf->find("run");
  ASSERT_EQ(run->frames.size(), 2u);
  EXPECT_EQ(run->fps, 10);
  // "run" has no "loop" key, so this checks the default, as the fps of 5 does for "idle".
  EXPECT_TRUE(run->loop);
  // The sheet of 20 pixels in 2 columns has cells of 10. Cell 3 is column 3 % 2 = 1, row 3 / 2 =
  // 1, hence (10, 10); cell 1 is column 1, row 0.
  EXPECT_EQ(run->frames[0].region, Rect2({10, 10}, {10, 10}));
  EXPECT_EQ(run->frames[1].region, Rect2({10, 0}, {10, 10}));
  EXPECT_FALSE(sf->find("idle")->loop);
  EXPECT_EQ(sf->find("idle")->fps, 5);
  // Without a list, the whole 2 x 2 grid is taken.
  EXPECT_EQ(sf->find("all")->frames.size(), 4u);

  auto* s = add<AnimatedSprite2D>(root(), "dino");
  s->set_sprite_frames(sf);
  s->set_scale({10, 10});
  s->set_position({360, 640});
  s->play("run");
  // The list starts with cell 3, yellow; 0.1 s later it is at cell 1, green.
  EXPECT_TRUE(near_color(fresh({360, 640}), {1, 1, 0, 1}));
  frame(6);
  EXPECT_TRUE(near_color(fresh({360, 640}), {0, 1, 0, 1}));
}

TEST_F(SpriteFramesFileTest, BadEntriesLogAndGiveAnEmptyAnimation) {
  struct Case {
    const char* name;
    std::string animation;
    const char* error;
  };
  const std::string sheet = dir.file("sheet.png");
  // The last field is a fragment of the expected log message. In "cell outside", two columns and
  // no "vframes" make cells 0 and 1, so 2 is the first number out of range.
  const Case cases[] = {
      {"zero fps", R"({"fps": 0, "frames": [")" + dir.file("a.png") + R"("]})", "fps"},
      {"negative fps", R"({"fps": -3, "frames": [")" + dir.file("a.png") + R"("]})", "fps"},
      {"missing texture", R"({"frames": [")" + dir.file("gone.png") + R"("]})", "does not load"},
      {"missing sheet", R"({"sheet": ")" + dir.file("gone.png") + R"("})", "does not load"},
      {"cell outside", R"({"sheet": ")" + sheet + R"(", "hframes": 2, "frames": [2]})", "outside"},
      {"cell without sheet", R"({"frames": [0]})", "needs a sheet"},
      {"not an object", R"(7)", "not an object"},
      {"frames not a list", R"({"frames": "x"})", "list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        write("bad.json", R"({"type": "SpriteFrames", "animations": {"bad": )" + c.animation +
                              R"(, "good": {"frames": [")" + dir.file("a.png") + R"("]}}})");
    // Opened before the load to catch its messages, and anew in each round so that an earlier
    // case's error cannot satisfy this one.
    LogCapture log;
    auto sf = ResourceLoader::load_as<SpriteFrames>(path);
    ASSERT_TRUE(sf);
    // The broken animation keeps its name with an empty frame list, so playing it below exercises
    // a sprite with zero frames.
    ASSERT_TRUE(sf->has_animation("bad"));
    EXPECT_TRUE(sf->find("bad")->frames.empty());
    EXPECT_EQ(sf->find("good")->frames.size(), 1u) << "the other animations stay";
    EXPECT_TRUE(log.contains(c.error));

    auto* s = add<AnimatedSprite2D>(root(), "s");
    s->set_sprite_frames(sf);
    s->play("bad");
    frame(10);
    EXPECT_EQ(s->get_frame_count(), 0);
    EXPECT_EQ(s->get_texture(), nullptr);
    s->queue_free();
  }

  // An unknown animation name, and a file without animations.
  LogCapture log;
  auto* s = add<AnimatedSprite2D>(root(), "s");
  auto sf =
      ResourceLoader::load_as<SpriteFrames>(write("none.json", R"({"type": "SpriteFrames"})"));
  ASSERT_TRUE(sf);
  EXPECT_TRUE(sf->animations().empty());
  s->set_sprite_frames(sf);
  s->play("run");
  frame(10);
  EXPECT_EQ(s->get_texture(), nullptr);
  // The capture spans both the load and play(), so it holds the message of each.
  EXPECT_TRUE(log.contains("no animation \"run\""));
  EXPECT_TRUE(log.contains("\"animations\" must be an object"));
}

}  // namespace
}  // namespace engine::testing
