// The stretch: visible rect, orientation, content scale, window-to-design mapping; and input
// arriving through the viewport (layers first, local positions).
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene2d/scene_fixture.h"

namespace engine::testing {
namespace {

TEST(ViewportTest, VisibleRectKeepsTheDesignRectAndShowsMoreAlongTheLongerAxis) {
  struct Case {
    Vector2i window;
    bool landscape;
    float content_scale;
    Vector2 visible;
  };
  const Case cases[] = {
      {{1080, 2400}, false, 1.0f, {720, 1600}},       // a tall phone: more height
      {{720, 1280}, false, 1.0f, {720, 1280}},        // exactly the design
      {{1440, 2560}, false, 1.0f, {720, 1280}},       // same aspect, more pixels
      {{1536, 2048}, false, 1.0f, {960, 1280}},       // a tablet: more width
      {{1080, 1920}, false, 1.2f, {600, 1066.667f}},  // zoom shows less
      {{2400, 1080}, true, 1.0f, {1600, 720}},        // landscape: axes swapped
      {{1280, 720}, true, 1.0f, {1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y);
    SceneTree tree;
    Viewport v(tree, c.window);
    if (c.landscape) v.set_orientation(ScreenOrientation::kLandscape);
    v.set_content_scale(c.content_scale);
    ASSERT_EQ(v.get_window_size(), c.window) << "the window already has the right shape";
    Rect2 r = v.get_visible_rect();
    EXPECT_EQ(r.position, Vector2(0, 0));
    EXPECT_NEAR(r.size.x, c.visible.x, 0.01);
    EXPECT_NEAR(r.size.y, c.visible.y, 0.01);
    EXPECT_EQ(Viewport::of(&tree), &v);
  }
}

TEST(ViewportTest, TurningSwapsTheDesignSizeAndTheWindow) {
  SceneTree tree;
  Viewport v(tree, {1080, 2400});
  int changes = 0;
  v.size_changed.connect([&] { ++changes; });

  // Without a window hook the size is taken at once.
  v.set_orientation(ScreenOrientation::kLandscape);
  EXPECT_EQ(v.get_design_size(), Vector2(1280, 720));
  EXPECT_EQ(v.get_window_size(), Vector2i(2400, 1080));
  EXPECT_EQ(v.get_visible_rect().size, Vector2(1600, 720));
  EXPECT_GE(changes, 1);

  // With one, the window is asked to turn.
  Vector2i asked;
  v.request_window_size = [&](Vector2i s) { asked = s; };
  v.set_orientation(ScreenOrientation::kPortrait);
  EXPECT_EQ(asked, Vector2i(1080, 2400));
  asked = {};
  v.set_orientation(ScreenOrientation::kPortrait);  // no change, no request
  EXPECT_EQ(asked, Vector2i());
}

TEST(ViewportTest, WindowPointsMapToDesignUnitsOnHighDpiScreens) {
  SceneTree tree;
  // A 540 x 1200 point window drawn at 1080 x 2400 pixels.
  Viewport v(tree, {540, 1200});
  v.set_window_size({540, 1200}, {1080, 2400});
  EXPECT_FLOAT_EQ(v.get_stretch_scale(), 1.5f);
  EXPECT_EQ(v.window_to_design({270, 600}), Vector2(360, 800));
  EXPECT_EQ(v.design_to_window({360, 800}), Vector2(270, 600));

  LogCapture log;
  v.set_content_scale(0);
  EXPECT_FLOAT_EQ(v.get_content_scale(), 1.0f);
  EXPECT_TRUE(log.contains("Invalid content scale"));
}

class ViewportInputTest : public SceneFixture {};

// Takes pointer events in its rect (local coordinates), like a control would.
class Pad : public Node2D {
 public:
  Pad(std::string name, Vector2 size, std::vector<std::string>* log)
      : Node2D(std::move(name)), size(size), log(log) {}
  Vector2 size;
  std::vector<std::string>* log;
  Vector2 last_local;
  void _input(InputEvent& e) override {
    if (!e.is_pointer() || !e.is_pressed()) return;
    auto local = make_input_local(e);
    if (!Rect2({0, 0}, size).has_point(local->get_position())) return;
    last_local = local->get_position();
    log->push_back(get_name());
    e.set_handled();
  }
};

TEST_F(ViewportInputTest, TouchesReachTheTopLayerFirstInItsOwnCoordinates) {
  std::vector<std::string> log;
  auto* page = add<Pad>(root(), "page", Vector2{720, 1280}, &log);
  auto* overlay_layer = add<CanvasLayer>(root(), "overlay", 10);
  auto* dim = add<Pad>(overlay_layer, "dim", Vector2{720, 640}, &log);
  // Added after the overlay, so first in tree order, but on the default canvas.
  auto* late = add<Pad>(root(), "late", Vector2{720, 1280}, &log);
  (void)page;
  (void)late;

  // The window shows the design at a quarter scale: (90, 40) window = (360, 160) design.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 90;
  e.button.y = 40;
  input.push_sdl_event(e);
  frame();
  ASSERT_EQ(log, std::vector<std::string>{"dim"});
  EXPECT_EQ(dim->last_local, Vector2(360, 160));

  // The overlay slides down by its layer's offset: the same point is now above it.
  overlay_layer->set_offset({0, 400});
  inject.release({360, 160});
  inject.tap({360, 160});
  frame();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "late");
  inject.tap({360, 500});
  frame();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[2], "dim");
  EXPECT_EQ(dim->last_local, Vector2(360, 100));
}

TEST_F(ViewportInputTest, EscapeNobodyTakesIsTheViewportsBackRequest) {
  int backs = 0;
  viewport.go_back_requested.connect([&] { ++backs; });
  inject.key_tap("Escape");
  inject.back();
  frame();
  EXPECT_EQ(backs, 2);
}

}  // namespace
}  // namespace engine::testing
