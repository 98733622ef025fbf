// Touch scrolling: drags, inertia, take-over from buttons, code-driven offsets.
#include <gtest/gtest.h>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class ScrollTest : public UiTest {
 protected:
  ScrollTest() {
    scroll = make<ScrollContainer>("scroll");
    scroll->set_rect({0, 0, 400, 600});
    scroll->set_horizontal_scroll_mode(ScrollContainer::ScrollMode::kDisabled);
    list = add(std::make_unique<VBoxContainer>("list"), scroll);
    list->set_separation(0);
    for (int i = 0; i < 20; ++i) {
      auto* b = add(std::make_unique<Button>("b", "Row"), list);
      b->set_custom_minimum_size({0, 100});
      buttons.push_back(b);
    }
    frame();
  }
  ScrollContainer* scroll;
  VBoxContainer* list;
  std::vector<Button*> buttons;
};

TEST_F(ScrollTest, ContentIsSizedAndOffsetsClampToIt) {
  EXPECT_EQ(list->get_size(), Vector2(400, 2000));
  EXPECT_EQ(scroll->get_v_scroll_max(), 1400);
  scroll->set_v_scroll(5000);
  EXPECT_EQ(scroll->get_v_scroll(), 1400);
  EXPECT_EQ(list->get_position().y, -1400);
  scroll->set_v_scroll(-20);
  EXPECT_EQ(scroll->get_v_scroll(), 0);
  scroll->set_h_scroll(100);  // horizontal scrolling is off
  EXPECT_EQ(scroll->get_h_scroll(), 0);
}

TEST_F(ScrollTest, ATouchDragScrollsAndKeepsGoingWithInertia) {
  int presses = 0;
  for (auto* b : buttons) b->pressed.connect([&] { ++presses; });
  int started = 0, ended = 0;
  scroll->scroll_started.connect([&] { ++started; });
  scroll->scroll_ended.connect([&] { ++ended; });
  // A quick flick upwards that starts on a button.
  drag({200, 500}, {200, 200}, 0.15);
  frame(10);
  const float at_release = scroll->get_v_scroll();
  EXPECT_GT(at_release, 200);  // the drag moved it (less the dead zone)
  EXPECT_TRUE(scroll->is_scrolling());
  frame(30);
  const float later = scroll->get_v_scroll();
  // Inertia carried it on, well past the 300 units the finger moved.
  EXPECT_GT(later, at_release + 50);
  EXPECT_GT(later, 400);
  frame(240);
  EXPECT_FALSE(scroll->is_scrolling());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(ended, 1);
  const float rest = scroll->get_v_scroll();
  frame(10);
  EXPECT_EQ(scroll->get_v_scroll(), rest);
  EXPECT_EQ(presses, 0);  // the button under the finger did not fire
}

// The desktop wheel scrolls the list under the pointer, also when a button (which stops
// touches) is what lies under it; a press of the wheel's release half changes nothing.
TEST_F(ScrollTest, TheMouseWheelScrollsThroughTheButtonsUnderThePointer) {
  auto wheel = [&](int button, float factor, bool pressed = true) {
    auto e = std::make_unique<InputEventMouseButton>();
    e->button_index = button;
    e->pressed = pressed;
    e->factor = factor;
    e->position = {200, 250};  // over a button
    input.push_event(std::move(e));
    frame();
  };
  ASSERT_EQ(gui().get_control_at({200, 250}), buttons[2]);
  wheel(kMouseButtonWheelDown, 1);
  EXPECT_EQ(scroll->get_v_scroll(), 80);
  wheel(kMouseButtonWheelDown, 2.5f);  // a precise wheel's larger step
  EXPECT_EQ(scroll->get_v_scroll(), 280);
  wheel(kMouseButtonWheelDown, 1, false);
  EXPECT_EQ(scroll->get_v_scroll(), 280);
  wheel(kMouseButtonWheelUp, 10);
  EXPECT_EQ(scroll->get_v_scroll(), 0);  // clamped at the top
  for (auto* b : buttons) EXPECT_FALSE(b->is_pressed());
}

TEST_F(ScrollTest, ASlowDragStopsWhereTheFingerStops) {
  // Move, then hold still before lifting: no inertia.
  const std::pair<double, Vector2> samples[] = {
      {0, {200, 500}}, {0.2, {200, 350}}, {0.4, {200, 300}}, {0.8, {200, 300}}};
  inject.drag_timed(samples);
  frame(60);
  const float v = scroll->get_v_scroll();
  EXPECT_NEAR(v, 200 - scroll->get_deadzone(), 14);
  frame(30);
  EXPECT_EQ(scroll->get_v_scroll(), v);
}

TEST_F(ScrollTest, ATapStillPressesTheButtonAndIgnoredPointerDoesNotScroll) {
  int presses = 0;
  buttons[1]->pressed.connect([&] { ++presses; });
  tap({200, 150});
  EXPECT_EQ(presses, 1);
  scroll->set_mouse_filter(Control::kMouseFilterIgnore);
  drag({200, 500}, {200, 100}, 0.1);
  frame(30);
  EXPECT_EQ(scroll->get_v_scroll(), 0);
}

TEST_F(ScrollTest, FollowFocusScrollsTheFocusedChildIntoView) {
  scroll->set_follow_focus(true);
  buttons[10]->grab_focus();
  EXPECT_EQ(scroll->get_v_scroll(), 1100 - 600);
  buttons[2]->grab_focus();
  EXPECT_EQ(scroll->get_v_scroll(), 200);
}

}  // namespace
}  // namespace engine::ui_test
