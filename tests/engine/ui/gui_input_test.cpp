// Pointer routing: which control gets a tap, what blocks it, who keeps the touch; back and text
// fields.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

using MF = Control::MouseFilter;

class GuiInputTest : public UiTest {};

TEST_F(GuiInputTest, TapAtAButtonsCentreEmitsPressedOnce) {
  auto* b = make<Button>("ok", "OK");
  b->set_rect({100, 200, 200, 80});
  int presses = 0, downs = 0, ups = 0;
  b->pressed.connect([&] { ++presses; });
  b->button_down.connect([&] { ++downs; });
  b->button_up.connect([&] { ++ups; });
  frame();
  tap({200, 240});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  // A tap beside it, or one that slides off before the release, fires nothing.
  tap({350, 240});
  drag({200, 240}, {200, 400}, 0.1);
  frame(10);
  EXPECT_EQ(presses, 1);
}

TEST_F(GuiInputTest, MouseFilterDecidesWhetherTheControlBelowSeesTheTap) {
  struct Case {
    MF top;
    bool top_sees, bottom_sees;
  };
  const Case cases[] = {
      {Control::kMouseFilterStop, true, false},
      {Control::kMouseFilterPass, true, true},
      {Control::kMouseFilterIgnore, false, true},
  };
  for (const Case& c : cases) {
    auto* bottom = make<Probe>("bottom", Control::kMouseFilterStop);
    auto* top = make<Probe>("top", c.top);
    bottom->set_rect({0, 0, 300, 300});
    top->set_rect({50, 50, 100, 100});
    frame();
    tap({100, 100});
    EXPECT_EQ(top->presses() > 0, c.top_sees) << int(c.top);
    EXPECT_EQ(bottom->presses() > 0, c.bottom_sees) << int(c.top);
    bottom->queue_free();
    top->queue_free();
    frame();
  }
}

TEST_F(GuiInputTest, AnAcceptedEventStopsEvenWhenThePointerPasses) {
  auto* bottom = make<Probe>("bottom", Control::kMouseFilterStop);
  auto* top = make<Probe>("top", Control::kMouseFilterPass, /*accept=*/true);
  bottom->set_rect({0, 0, 300, 300});
  top->set_rect({0, 0, 300, 300});
  frame();
  tap({10, 10});
  EXPECT_EQ(top->presses(), 1);
  EXPECT_EQ(bottom->presses(), 0);
}

TEST_F(GuiInputTest, AFullScreenColorRectBlocksTapsToWhatLiesUnder) {
  auto* button = make<Button>("under", "Under");
  button->set_rect({100, 100, 200, 80});
  int presses = 0;
  button->pressed.connect([&] { ++presses; });
  auto* unhandled = tree.get_root()->add_child(std::make_unique<UnhandledProbe>());
  auto* dim = make<ColorRect>("dim", Color(0, 0, 0, 0.5f));
  dim->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  frame();
  tap({200, 140});
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(unhandled->touches, 0);  // consumed: game code under it sees nothing either
  dim->hide();
  tap({200, 140});
  EXPECT_EQ(presses, 1);
  // A tap where no control stops it reaches the unhandled pass (game input).
  tap({600, 1000});
  EXPECT_EQ(unhandled->touches, 2);  // press and release
}

TEST_F(GuiInputTest, TheControlThatTookThePressKeepsTheTouch) {
  auto* a = make<Probe>("a", Control::kMouseFilterStop);
  auto* b = make<Probe>("b", Control::kMouseFilterStop);
  a->set_rect({0, 0, 100, 100});
  b->set_rect({200, 0, 100, 100});
  frame();
  drag({50, 50}, {250, 50}, 0.2);
  frame(20);
  EXPECT_EQ(a->presses(), 1);
  EXPECT_GT(a->count(InputEventType::kScreenDrag), 0);
  EXPECT_EQ(a->count(InputEventType::kScreenTouch), 2);  // its release, outside it
  EXPECT_TRUE(b->events.empty());
  // The release came in a's coordinates.
  auto* last = a->events.back()->as<InputEventScreenTouch>();
  ASSERT_NE(last, nullptr);
  EXPECT_FLOAT_EQ(last->position.x, 250);
}

TEST_F(GuiInputTest, HiddenClippedAndPausedControlsGetNothing) {
  auto* hidden = make<Probe>("hidden");
  hidden->set_rect({0, 0, 100, 100});
  hidden->hide();
  auto* clip = make<Probe>("clip", Control::kMouseFilterIgnore);
  clip->set_rect({200, 0, 100, 100});
  clip->set_clip_contents(true);
  auto* child = add(std::make_unique<Probe>("child"), clip);
  child->set_rect({0, 0, 300, 100});  // sticks out of its clipping parent
  auto* paused = make<Probe>("paused");
  paused->set_rect({0, 300, 100, 100});
  paused->set_process_mode(ProcessMode::kPausable);
  auto* below = make<Probe>("below");
  below->set_rect({0, 0, 720, 1280});
  below->move_to_front();
  screen->move_child(below, 0);
  frame();
  tap({50, 50});   // on the hidden one
  tap({250, 50});  // inside the clip
  tap({450, 50});  // on the child but outside its clip
  tree.set_paused(true);
  screen->set_process_mode(ProcessMode::kAlways);
  below->set_process_mode(ProcessMode::kAlways);
  tap({50, 350});  // on the paused one
  EXPECT_TRUE(hidden->events.empty());
  EXPECT_EQ(child->presses(), 1);
  EXPECT_TRUE(paused->events.empty());
  // The hidden and clipped-out taps fell through; the paused control still covers.
  EXPECT_EQ(below->presses(), 2);
}

TEST_F(GuiInputTest, TopCanvasLayerFirst) {
  auto* low = make<Probe>("low");
  low->set_rect({0, 0, 200, 200});
  auto* layer = tree.get_root()->add_child(std::make_unique<CanvasLayer>("top", 5));
  auto* high = add(std::make_unique<Probe>("high"), layer);
  high->set_rect({0, 0, 200, 200});
  frame();
  tap({10, 10});
  EXPECT_EQ(high->presses(), 1);
  EXPECT_EQ(low->presses(), 0);
}

TEST_F(GuiInputTest, PressGivesFocusAndKeysGoToTheFocusOwner) {
  auto* a = make<Probe>("a");
  a->set_rect({0, 0, 100, 100});
  a->set_focus_mode(Control::kFocusClick);
  int entered = 0, exited = 0;
  a->focus_entered.connect([&] { ++entered; });
  a->focus_exited.connect([&] { ++exited; });
  frame();
  tap({50, 50});
  EXPECT_TRUE(a->has_focus());
  inject.key_tap("A");
  frame();
  EXPECT_EQ(a->count(InputEventType::kKey), 2);
  tap({500, 500});  // a tap on nothing takes the focus away
  EXPECT_FALSE(a->has_focus());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(exited, 1);
  inject.key_tap("A");
  frame();
  EXPECT_EQ(a->count(InputEventType::kKey), 2);
}

// Back (Escape on the desktop, the phone's back key) while a text field has the focus only
// closes the field, as a phone's back closes its keyboard; the next back is a back request.
TEST_F(GuiInputTest, BackWhileALineEditHasTheFocusOnlyReleasesIt) {
  int backs = 0;
  input.on_go_back = [&] { ++backs; };
  auto* edit = make<LineEdit>("edit");
  edit->set_rect({0, 0, 300, 60});
  frame();
  for (const char* key : {"Escape", "AC Back"}) {
    SCOPED_TRACE(key);
    backs = 0;
    tap({50, 30});
    ASSERT_TRUE(edit->has_focus());
    inject.key_tap(key);
    frame();
    EXPECT_FALSE(edit->has_focus());
    EXPECT_FALSE(input.is_text_input_active());
    EXPECT_EQ(backs, 0);
    inject.key_tap(key);
    frame();
    EXPECT_EQ(backs, 1);
  }
}

}  // namespace
}  // namespace engine::ui_test
