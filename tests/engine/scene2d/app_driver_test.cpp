// The main loop driver, headless (virtual clock) and in a window on SDL's dummy video driver.
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/app_window.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/scene2d/scene_fixture.h"

namespace engine::testing {
namespace {

// The tests fill in AppOptions and then either let the driver loop until a frame limit or a quit,
// or call init() and step through frames by hand. Manual use needs init() to succeed before the
// viewport, device or injector is touched. Headless frames advance a clock by exactly 1/60 s, so
// times can be checked closely, while the window test can only ask that time has passed. This node
// supplies the quit request, made from inside a running frame.
class QuitAt : public Node {
 public:
  QuitAt(uint64_t frame, int code) : _frame(frame), _code(code) {}
  void _process(double) override {
    if (get_tree()->get_frame() == _frame) get_tree()->quit(_code);
  }

 private:
  uint64_t _frame;
  int _code;
};

TEST(AppDriverTest, HeadlessRunsTheAskedFramesOnAVirtualClock) {
  AppOptions o;
  o.headless = true;
  o.frames = 30;
  int setups = 0, frames = 0;
  double total = 0;
  o.setup = [&](AppDriver& d) {
    ++setups;
    // By the time setup runs, the viewport and input dispatcher can already be found from the
    // tree.
    EXPECT_EQ(Viewport::of(&d.tree()), &d.viewport());
    EXPECT_EQ(InputDispatcher::of(&d.tree()), &d.input());
  };
  o.on_frame = [&](double dt) {
    ++frames;
    total += dt;
  };
  EXPECT_EQ(run(o), 0);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(frames, 30);
  // 30 frames of 1/60 s.
  EXPECT_NEAR(total, 0.5, 1e-9);
}

TEST(AppDriverTest, TheTreesQuitEndsTheRunWithItsCode) {
  AppOptions o;
  o.headless = true;
  // Well above the quit at frame 5, so the limit cannot be what ends the run.
  o.frames = 100;
  o.setup = [](AppDriver& d) { d.tree().get_root()->add_child(std::make_unique<QuitAt>(5, 3)); };
  AppDriver driver(o);
  EXPECT_EQ(driver.run(), 3);
  EXPECT_EQ(driver.get_frames_run(), 5u);
}

TEST(AppDriverTest, HeadlessFrameShowsTheSceneAndTakesInjectedInput) {
  AppOptions o;
  o.headless = true;
  // Half the 720 x 1280 design size, so one pixel covers two design units.
  o.window_size = {360, 640};
  AppDriver d(o);
  ASSERT_TRUE(d.init());
  d.viewport().set_clear_color(colors::kBlack);
  auto* b = d.tree().get_root()->add_child(
      std::make_unique<Box>("b", Vector2{360, 640}, Color(0, 1, 0, 1)));
  struct Taps : Node {
    int n = 0;
    Vector2 at;
    void _input(InputEvent& e) override {
      // A tap also has a release; counting presses alone gives one per tap.
      if (e.is_pressed() && e.is_pointer()) {
        ++n;
        at = e.get_position();
      }
    }
  };
  auto* taps = d.tree().get_root()->add_child(std::make_unique<Taps>());
  // The tap is delivered during the next step. Its position is in design units and arrives
  // unchanged, not halved like the picture.
  d.injector().tap({100, 200});
  d.step();
  EXPECT_EQ(taps->n, 1);
  EXPECT_EQ(taps->at, Vector2(100, 200));
  Image shot = d.device()->screenshot();
  ASSERT_EQ(shot.get_size(), Vector2i(360, 640));
  EXPECT_TRUE(near_color(shot.get_pixel(90, 160), {0, 1, 0, 1}));  // design (180, 320)
  // Pixel (270, 480) is design (540, 960), outside the 360 x 640 box, so the clear colour shows.
  EXPECT_TRUE(near_color(shot.get_pixel(270, 480), colors::kBlack));
  (void)b;

  // Drags take their timestamps from the virtual clock.
  d.injector().drag({0, 0}, {100, 0}, 0.25);
  // The drag lasts 0.25 s, 15 frames, so 20 steps leave nothing scheduled. With the step for the
  // tap that makes 21 in all.
  for (int i = 0; i < 20; ++i) d.step();
  EXPECT_FALSE(d.input().has_scheduled());
  EXPECT_NEAR(d.get_time(), 21.0 / 60.0, 1e-9);
}

TEST(AppDriverTest, TurningHeadlessTurnsTheFrame) {
  AppOptions o;
  o.headless = true;
  o.window_size = {540, 1200};
  AppDriver d(o);
  ASSERT_TRUE(d.init());
  d.viewport().set_orientation(ScreenOrientation::kLandscape);
  // Checked before any step: the output turns as soon as the orientation is set.
  EXPECT_EQ(d.device()->get_output_size(), Vector2i(1200, 540));
  // The short side stays 720 units: 540 / 720 = 0.75 pixels a unit, and 1200 / 0.75 = 1600.
  EXPECT_EQ(d.viewport().get_visible_rect().size, Vector2(1600, 720));
  d.step();
  EXPECT_EQ(d.device()->screenshot().get_size(), Vector2i(1200, 540));
}

TEST(AppDriverTest, WindowRunsInRealTimeAndClosesOnRequest) {
  AppOptions o;
  o.window_size = {180, 320};
  o.vsync = false;
  o.max_fps = 200;
  // Far more frames than are stepped here, so the false at the end comes from the close request.
  o.frames = 1000;
  AppDriver d(o);
  if (!d.init()) GTEST_SKIP() << "no window on this video driver";
  ASSERT_NE(d.window(), nullptr);
  EXPECT_EQ(d.viewport().get_window_size(), Vector2i(180, 320));
  EXPECT_TRUE(d.step());
  // A window's picture is read before it is shown.
  d.viewport().set_clear_color({0, 0, 1, 1});
  // The clear colour changed after the last step, so blue pixels show that capture() draws a new
  // picture.
  Image shot = d.drawer().capture();
  // Compared with the output size, because SDL can give a window more pixels than its nominal
  // size.
  ASSERT_EQ(shot.get_size(), d.device()->get_output_size());
  EXPECT_TRUE(near_color(shot.get_pixel(10, 10), {0, 0, 1, 1}));
  // Closing the window ends the loop.
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  // The event has to carry the id of the driver's own window to count as a request to close it.
  e.window.windowID = d.window()->get_id();
  SDL_PushEvent(&e);
  EXPECT_FALSE(d.step());
  EXPECT_GT(d.get_time(), 0);
}

}  // namespace
}  // namespace engine::testing
