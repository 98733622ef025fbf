// Widget behaviour: buttons and groups, translated labels, sliders, line edits, option lists.
#include <gtest/gtest.h>

#include "engine/i18n/translation_server.h"
#include "engine/os/os.h"
#include "engine/ui/base_button.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/popup_menu.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/spin_box.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class WidgetsTest : public UiTest {
 protected:
  // The name doubles as the button's text. The screen owns the button, so the returned pointer is
  // only borrowed.
  Button* toggle(const char* name, Rect2 rect) {
    auto* b = make<Button>(name, name);
    b->set_toggle_mode(true);
    b->set_rect(rect);
    return b;
  }
};

TEST_F(WidgetsTest, ToggledOnlyOnARealChange) {
  auto* b = toggle("t", {0, 0, 200, 80});
  std::vector<bool> seen;
  b->toggled.connect([&](bool on) { seen.push_back(on); });
  b->set_pressed(false);  // already released
  b->set_pressed(true);
  b->set_pressed(true);  // already pressed
  // Releases the button silently, so the tap below has a real change to make and no false is
  // recorded.
  b->set_pressed_no_signal(false);
  frame();
  tap({100, 40});  // a tap flips it
  // One true comes from the first set_pressed(true) and one from the tap. The repeated calls and
  // the silent release add nothing.
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(b->is_pressed());
}

TEST_F(WidgetsTest, ButtonGroupWithoutReleaseKeepsOnePressed) {
  auto group = make_ref<ButtonGroup>();
  auto* a = toggle("a", {0, 0, 200, 80});
  auto* b = toggle("b", {0, 100, 200, 80});
  a->set_button_group(group);
  b->set_button_group(group);
  std::vector<BaseButton*> group_presses;
  group->pressed.connect([&](BaseButton* p) { group_presses.push_back(p); });
  int a_off = 0;
  // Adds one only when a goes off, so its own press is not counted.
  a->toggled.connect([&](bool on) { a_off += !on; });
  frame();
  tap({100, 40});
  EXPECT_EQ(group->get_pressed_button(), a);
  tap({100, 140});
  EXPECT_EQ(group->get_pressed_button(), b);
  EXPECT_FALSE(a->is_pressed());
  EXPECT_EQ(a_off, 1);
  tap({100, 140});  // the pressed one again: it stays pressed
  EXPECT_EQ(group->get_pressed_button(), b);
  // The group announces the third tap too, although the pressed button did not change: its signal
  // reports presses, not changes of state.
  EXPECT_EQ(group_presses, (std::vector<BaseButton*>{a, b, b}));
  // Pressing from code releases the other one too.
  a->set_pressed(true);
  EXPECT_FALSE(b->is_pressed());
}

TEST_F(WidgetsTest, ButtonGroupWithReleaseCanHaveNonePressed) {
  auto group = make_ref<ButtonGroup>();
  // This one setting is what lets the second tap on a release it and leave get_pressed_button()
  // null.
  group->set_allow_unpress(true);
  auto* a = toggle("a", {0, 0, 200, 80});
  a->set_button_group(group);
  auto* b = toggle("b", {0, 100, 200, 80});
  b->set_button_group(group);
  frame();
  tap({100, 40});
  EXPECT_EQ(group->get_pressed_button(), a);
  tap({100, 40});
  EXPECT_EQ(group->get_pressed_button(), nullptr);
  EXPECT_FALSE(a->is_pressed());
}

TEST_F(WidgetsTest, DisabledButtonsTakeTapsButDoNotFire) {
  auto* under = make<Probe>("under");
  under->set_rect({0, 0, 300, 300});
  // Added after the probe and overlapping it, so the button lies on top. The tap at (100, 40) is
  // inside both rectangles, and the probe's empty event list shows that a disabled button still
  // keeps the tap.
  auto* b = make<Button>("b", "B");
  b->set_rect({0, 0, 200, 80});
  b->set_disabled(true);
  int presses = 0, any = 0;
  b->pressed.connect([&] { ++presses; });
  // any_pressed() is reached through the class, not through b, so the handler counts only presses
  // of b.
  auto id = BaseButton::any_pressed().connect([&](BaseButton* who) { any += who == b; });
  frame();
  tap({100, 40});
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(under->events.empty());
  b->set_disabled(false);
  tap({100, 40});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(any, 1);
  EXPECT_TRUE(b->play_click);
  // The handler holds references to this test's locals and the signal outlives them, so it has to
  // be disconnected before the test returns.
  BaseButton::any_pressed().disconnect(id);
}

TEST_F(WidgetsTest, LabelRetranslatesAfterSetLocale) {
  auto& ts = TranslationServer::get();
  // The keys have to load before any label is made, or every displayed text below would be wrong
  // for an unrelated reason.
  ASSERT_EQ(ts.load_csv_text("key,en,zh_CN,zh_HK\n:UI_TEST_HELLO,Hello,你好,你好呀\n", "ui test"),
            Error::kOk);
  ts.set_locale("en");
  auto* label = make<Label>("l", ":UI_TEST_HELLO");
  auto* button = make<Button>("b", ":UI_TEST_HELLO");
  auto* plain = make<Label>("p", "Hello");
  frame();
  EXPECT_EQ(label->get_displayed_text(), "Hello");
  ts.set_locale("zh_HK");
  EXPECT_EQ(label->get_text(), ":UI_TEST_HELLO");
  // No frame runs after set_locale(), so the displayed text has to be right at once, while
  // get_text() keeps returning the key.
  EXPECT_EQ(label->get_displayed_text(), "你好呀");
  EXPECT_EQ(button->get_displayed_text(), "你好呀");
  EXPECT_EQ(plain->get_displayed_text(), "Hello");
  label->set_auto_translate(false);
  EXPECT_EQ(label->get_displayed_text(), ":UI_TEST_HELLO");
  // The locale belongs to the whole process, so it is set back for the tests that follow.
  ts.set_locale("en");
}

TEST_F(WidgetsTest, WrappedLabelGrowsInHeightInANarrowBox) {
  TranslationServer::get().set_locale("zh_CN");
  auto* label = make<Label>("l", "这是一段很长的中文文字，用来检查在窄框里是否会正确换行。");
  label->set_autowrap(true);
  // The height of 10 is too small on purpose: the label has to grow past it, while the width of
  // 200 has to hold.
  label->set_rect({0, 0, 200, 10});
  frame(2);
  if (label->get_layout().get_line_height() <= 0) GTEST_SKIP() << "no CJK font on this machine";
  EXPECT_GT(label->get_line_count(), 2);
  // More than two lines means at least three, hence three line heights as the lower bound.
  EXPECT_GE(label->get_size().y, label->get_layout().get_line_height() * 3);
  EXPECT_EQ(label->get_size().x, 200);
  TranslationServer::get().set_locale("en");
}

TEST_F(WidgetsTest, SliderFollowsTheFingerAndSnapsToItsStep) {
  auto* s = make<HSlider>("s");
  s->set_rect({100, 100, 436, 40});  // a 400-unit span between the grabber's half-widths
  s->set_max(10);
  std::vector<double> values;
  s->value_changed.connect([&](double v) { values.push_back(v); });
  int changed = 0;
  // Connected after set_max(10), so the single change expected below is the one from set_max(8).
  s->changed.connect([&] { ++changed; });
  frame();
  // The tap is 218 units into the slider. Less the 18 of the grabber's half-width, that is 200 of
  // 400, or half of the maximum of 10.
  tap({100 + 18 + 200, 120});  // the middle
  EXPECT_EQ(s->get_value(), 5);
  drag({318, 120}, {800, 120}, 0.2);  // past the end: clamped
  // Twenty frames at 1/60 s are about 0.33 s, enough to outlast the 0.2 s drag.
  frame(20);
  EXPECT_EQ(s->get_value(), 10);
  EXPECT_EQ(values.front(), 5);
  EXPECT_EQ(values.back(), 10);
  s->set_max(8);  // the range shrinks under the value
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(s->get_value(), 8);
  s->set_editable(false);
  // If this tap were taken, the value would fall close to 0: (130 - 118) / 400 of 8 is 0.24.
  tap({130, 120});
  EXPECT_EQ(s->get_value(), 8);
}

TEST_F(WidgetsTest, RangeSnapsAndRejectsNonFiniteValues) {
  ProgressBar bar;
  bar.set_step(0.5);
  bar.set_value(3.3);
  // 3.3 is 6.6 steps of 0.5, which rounds to 7 steps, or 3.5.
  EXPECT_DOUBLE_EQ(bar.get_value(), 3.5);
  bar.set_value(std::nan(""));
  EXPECT_DOUBLE_EQ(bar.get_value(), 0);
  bar.set_value(1e9);
  EXPECT_DOUBLE_EQ(bar.get_value(), 100);
  EXPECT_DOUBLE_EQ(bar.get_as_ratio(), 1);
}

TEST_F(WidgetsTest, LineEditSubmitsOnEnter) {
  auto* e = make<LineEdit>("e");
  e->set_rect({0, 0, 400, 70});
  std::vector<std::string> changes, submitted;
  e->text_changed.connect([&](const std::string& t) { changes.push_back(t); });
  e->text_submitted.connect([&](const std::string& t) { submitted.push_back(t); });
  frame();
  tap({200, 35});
  // The injected text and keys are meant for the focused control, so the rest makes no sense
  // without focus.
  ASSERT_TRUE(e->has_focus());
  inject.text("ab");
  inject.text("中");
  inject.key_tap("Return");
  frame();
  EXPECT_EQ(e->get_text(), "ab中");
  // Each injected piece of text gives one signal that carries the whole text so far, not just what
  // was added.
  EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab中"}));
  EXPECT_EQ(submitted, (std::vector<std::string>{"ab中"}));
  inject.key_tap("Left");
  inject.key_tap("Backspace");
  frame();
  EXPECT_EQ(e->get_text(), "a中");
  // The caret moves from column 3 to 2, then Backspace removes the b and leaves it at 1. Columns
  // count characters, not bytes: the last character takes several bytes in UTF-8.
  EXPECT_EQ(e->get_caret_column(), 1);
}

TEST_F(WidgetsTest, LineEditLimitsAndCleansWhatIsPasted) {
  auto* e = make<LineEdit>("e");
  e->set_max_length(5);
  // The literal is split because a hex escape takes every hex digit after it: joined up, the 5 and
  // what follows would become part of \x01.
  OS::get().set_clipboard(
      "12\n34\x01"
      "56789");
  e->paste_from_clipboard();
  // The newline comes out as a space and counts towards the limit: 1, 2, space, 3 and 4 make five,
  // so nothing after them is kept.
  EXPECT_EQ(e->get_text(), "12 34");
  e->select_all();
  e->set_secret(true);
  e->copy_selection();  // a secret is not copied
  EXPECT_EQ(OS::get().get_clipboard(),
            "12\n34\x01"
            "56789");
  e->set_secret(false);
  // Nothing is selected again here, so the selection has to survive switching secret on and off.
  e->copy_selection();
  EXPECT_EQ(OS::get().get_clipboard(), "12 34");
  e->set_editable(false);
  // Insertion from code is refused as well, not only typing.
  e->insert_text_at_caret("x");
  EXPECT_EQ(e->get_text(), "12 34");
}

TEST_F(WidgetsTest, OptionButtonOpensItsListAndSendsTheChosenIndex) {
  auto* o = make<OptionButton>("o");
  o->add_item("One", 10);
  o->add_item("Two", 20);
  o->add_item("Three", 30);
  o->set_rect({100, 100, 300, 70});
  std::vector<int> selected;
  o->item_selected.connect([&](int i) { selected.push_back(i); });
  frame();
  // The first item is current before anything has been chosen.
  EXPECT_EQ(o->get_selected(), 0);
  EXPECT_EQ(o->get_displayed_text(), "One");
  tap({250, 135});
  ASSERT_TRUE(o->get_popup()->is_open());
  frame(2);
  // The list opens below the button; its second row is "Two".
  Control* items = o->get_popup()->get_panel()->find_child("Items")->get_node<Control>(".");
  ASSERT_NE(items, nullptr);
  Rect2 r = items->get_screen_rect();
  // The button's bottom edge is at 100 + 70 = 170.
  EXPECT_GT(r.position.y, 170);
  const float row = (r.size.y) / 3;
  // One and a half rows down is the middle of the second of three equal rows.
  tap({r.get_center().x, r.position.y + row * 1.5f});
  EXPECT_FALSE(o->get_popup()->is_open());
  // The signal carries the index, 1, while get_selected_id() gives the id passed to add_item(),
  // 20.
  EXPECT_EQ(selected, (std::vector<int>{1}));
  EXPECT_EQ(o->get_selected_id(), 20);
  EXPECT_EQ(o->get_displayed_text(), "Two");
  // A tap outside the open list closes it and reaches nothing else.
  tap({250, 135});
  ASSERT_TRUE(o->get_popup()->is_open());
  tap({600, 1200});
  EXPECT_FALSE(o->get_popup()->is_open());
  EXPECT_EQ(selected.size(), 1u);
}

TEST_F(WidgetsTest, SpinBoxTakesTypedNumbersAndRestoresBadOnes) {
  auto* s = make<SpinBox>("s");
  s->set_max(50);
  s->set_rect({0, 0, 400, 70});
  s->get_line_edit()->set_text("42");
  // Emitting the signal by hand stands in for the Enter key, so the test needs neither focus nor a
  // frame.
  s->get_line_edit()->text_submitted.emit("42");
  EXPECT_EQ(s->get_value(), 42);
  s->get_line_edit()->set_text("abc");
  s->get_line_edit()->text_submitted.emit("abc");
  EXPECT_EQ(s->get_value(), 42);
  // The rejected text is replaced by the current value, so field and value agree again.
  EXPECT_EQ(s->get_line_edit()->get_text(), "42");
}

}  // namespace
}  // namespace engine::ui_test
