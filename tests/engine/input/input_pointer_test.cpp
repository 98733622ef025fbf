// The pointer model: one event per physical action, finger indices, window-to-design mapping,
// drag motion and velocity from timestamps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"

namespace engine {
namespace {

class PointerLog : public Node {
 public:
  std::vector<std::unique_ptr<InputEvent>> events;
  void _input(InputEvent& e) override { events.push_back(e.duplicate()); }
  template <typename T>
  std::vector<const T*> of() const {
    std::vector<const T*> out;
    for (auto& e : events)
      if (auto* t = e->as<T>()) out.push_back(t);
    return out;
  }
};

class PointerTest : public ::testing::Test {
 protected:
  PointerTest() : input(tree), inject(input) {
    sink = tree.get_root()->add_child(std::make_unique<PointerLog>());
    // A 360 x 640 window showing the 720 x 1280 design rect: design = window * 2.
    input.set_window_mapping({360, 640}, Transform2D({2, 0}, {0, 2}, {}));
  }
  void frame() { tree.step(1.0 / 60); }

  SceneTree tree;
  InputDispatcher input;
  InputInjector inject;
  PointerLog* sink;
};

SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event mouse_button(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(PointerTest, ATouchAndItsSynthesisedTwinGiveOnePressAndOneRelease) {
  struct Case {
    const char* name;
    bool real_touch;  // else a real mouse with SDL's touch twin
  };
  for (const Case c : {Case{"touch with mouse twin", true}, Case{"mouse with touch twin", false}}) {
    SCOPED_TRACE(c.name);
    sink->events.clear();
    // Someone asks for mouse events, so a leaked twin would show as one.
    input.set_mouse_events_enabled(true);
    // SDL sends the twin right after the real event.
    if (c.real_touch) {
      input.push_sdl_event(finger(SDL_FINGERDOWN, 3, 77, 0.25f, 0.5f));
      input.push_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 90, 320));
      input.push_sdl_event(finger(SDL_FINGERUP, 3, 77, 0.25f, 0.5f));
      input.push_sdl_event(mouse_button(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 90, 320));
    } else {
      input.push_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, 0, 90, 320));
      input.push_sdl_event(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.25f, 0.5f));
      input.push_sdl_event(mouse_button(SDL_MOUSEBUTTONUP, 0, 90, 320));
      input.push_sdl_event(finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.25f, 0.5f));
    }
    frame();
    EXPECT_EQ(sink->of<InputEventMouseButton>().size(), c.real_touch ? 0u : 2u);
    auto touches = sink->of<InputEventScreenTouch>();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_TRUE(touches[0]->pressed);
    EXPECT_FALSE(touches[1]->pressed);
    EXPECT_EQ(touches[0]->index, 0);
    EXPECT_EQ(touches[0]->emulated, !c.real_touch);
    // (90, 320) window units and (0.25, 0.5) of a 360 x 640 window are both (180, 640) design.
    EXPECT_FLOAT_EQ(touches[0]->position.x, 180);
    EXPECT_FLOAT_EQ(touches[0]->position.y, 640);
    EXPECT_FALSE(input.is_touch_pressed(0));
  }
}

TEST_F(PointerTest, FingersTakeTheLowestFreeIndexAndKeepIt) {
  input.push_sdl_event(finger(SDL_FINGERDOWN, 1, 1000, 0.1f, 0.1f));
  input.push_sdl_event(finger(SDL_FINGERDOWN, 1, 2000, 0.2f, 0.2f));
  input.push_sdl_event(finger(SDL_FINGERUP, 1, 1000, 0.1f, 0.1f));
  input.push_sdl_event(finger(SDL_FINGERDOWN, 1, 3000, 0.3f, 0.3f));  // reuses 0
  input.push_sdl_event(finger(SDL_FINGERMOTION, 1, 2000, 0.25f, 0.2f));
  frame();
  auto touches = sink->of<InputEventScreenTouch>();
  ASSERT_EQ(touches.size(), 4u);
  EXPECT_EQ(touches[0]->index, 0);
  EXPECT_EQ(touches[1]->index, 1);
  EXPECT_EQ(touches[2]->index, 0);
  EXPECT_EQ(touches[3]->index, 0);
  auto drags = sink->of<InputEventScreenDrag>();
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0]->index, 1);
  EXPECT_NEAR(drags[0]->relative.x, 0.05f * 360 * 2, 1e-3);
  EXPECT_EQ(input.get_touch_count(), 2);

  // Losing focus releases every finger, marked canceled.
  input.cancel_pointers();
  frame();
  touches = sink->of<InputEventScreenTouch>();
  ASSERT_EQ(touches.size(), 6u);
  EXPECT_TRUE(touches[4]->canceled);
  EXPECT_TRUE(touches[5]->canceled);
  EXPECT_EQ(input.get_touch_count(), 0);
}

TEST_F(PointerTest, DragVelocityFollowsTheTimestamps) {
  // The same positions over different times: the velocity scales with 1 / time.
  struct Case {
    double dt;
    float expected_speed;
  };
  for (const Case c : {Case{0.01, 2000}, Case{0.02, 1000}, Case{0.05, 400}}) {
    SCOPED_TRACE(c.dt);
    sink->events.clear();
    std::vector<std::pair<double, Vector2>> samples;
    for (int i = 0; i <= 6; ++i) samples.push_back({i * c.dt, {100.0f + 20.0f * i, 500}});
    const double end = inject.drag_timed(samples);
    for (int i = 0; i < 40 && input.has_scheduled(); ++i) frame();
    EXPECT_FALSE(input.has_scheduled());
    auto drags = sink->of<InputEventScreenDrag>();
    ASSERT_EQ(drags.size(), 6u);
    Vector2 total;
    for (size_t i = 0; i < drags.size(); ++i) {
      EXPECT_NEAR(drags[i]->velocity.x, c.expected_speed, c.expected_speed * 1e-3) << i;
      EXPECT_NEAR(drags[i]->velocity.y, 0, 1e-3);
      EXPECT_NEAR(drags[i]->get_timestamp() - drags[0]->get_timestamp(), double(i) * c.dt, 1e-9);
      total += drags[i]->relative;
    }
    EXPECT_FLOAT_EQ(total.x, 120);
    EXPECT_NEAR(sink->of<InputEventScreenTouch>().back()->get_timestamp(), end, 1e-9);
  }
}

TEST_F(PointerTest, VelocityAveragesOverTheRecentWindowNotOneJitteryStep) {
  // Steady 1000 units/s, then one event that arrives early: the estimate stays near 1000.
  std::vector<std::pair<double, Vector2>> samples;
  for (int i = 0; i <= 10; ++i) samples.push_back({i * 0.01, {10.0f * i, 0}});
  samples.push_back({0.101, {110, 0}});
  inject.drag_timed(samples);
  for (int i = 0; i < 20; ++i) frame();
  auto drags = sink->of<InputEventScreenDrag>();
  ASSERT_EQ(drags.size(), 11u);
  // One step alone would say 10000 units/s.
  EXPECT_GT(drags.back()->velocity.x, 900);
  EXPECT_LT(drags.back()->velocity.x, 1200);
}

TEST_F(PointerTest, DragAlongAPathSpreadsMovesOverFramesAtConstantSpeed) {
  const Vector2 path[] = {{0, 0}, {300, 0}, {300, 300}};
  inject.drag(path, 0.5);
  frame();
  // The press and the first move are due by the first frame.
  EXPECT_TRUE(input.is_touch_pressed(0));
  int frames = 1;
  while (input.has_scheduled() && frames < 100) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  auto drags = sink->of<InputEventScreenDrag>();
  ASSERT_EQ(drags.size(), 30u);
  // 600 units in 0.5 s, away from the corner (where the estimate's window cuts across it).
  for (size_t i = 0; i < drags.size(); ++i)
    if (i < 15 || i >= 22) {
      EXPECT_NEAR(drags[i]->velocity.length(), 1200, 1) << i;
    }
  EXPECT_FLOAT_EQ(drags[14]->position.x, 300);  // halfway along: the corner
  EXPECT_FLOAT_EQ(drags[14]->position.y, 0);
  EXPECT_FLOAT_EQ(drags.back()->position.y, 300);
  auto touches = sink->of<InputEventScreenTouch>();
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_FALSE(touches[1]->pressed);
}

TEST_F(PointerTest, TransformedEventsGiveLocalPositionsAndMotion) {
  InputEventScreenDrag d;
  d.position = {110, 220};
  d.relative = {10, 0};
  d.velocity = {100, 0};
  // An item at (100, 200), scaled by 2: local = (global - origin) / 2.
  Transform2D item({2, 0}, {0, 2}, {100, 200});
  auto local = d.xformed_by(item.affine_inverse());
  auto* ld = local->as<InputEventScreenDrag>();
  ASSERT_NE(ld, nullptr);
  EXPECT_FLOAT_EQ(ld->position.x, 5);
  EXPECT_FLOAT_EQ(ld->position.y, 10);
  EXPECT_FLOAT_EQ(ld->relative.x, 5);
  EXPECT_FLOAT_EQ(ld->velocity.x, 50);
  EXPECT_FLOAT_EQ(d.position.x, 110);  // the original is untouched
}

TEST_F(PointerTest, OutOfRangeIndexIsRefusedAndMoveWithoutPressIsIgnored) {
  inject.press({1, 1}, InputDispatcher::kMaxPointers);
  inject.move({2, 2}, 3);
  EXPECT_EQ(input.queued_count(), 0);
}

}  // namespace
}  // namespace engine
