// Promises controls keep that games lean on: one press per button whatever the fingers do, a
// range that stops a page short of its top, length limits counted in code points, Back that
// stops at the pop-up it closes, and labels that share one text style.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/input/input_event.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/label_settings.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/progress_bar.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class ControlPromisesTest : public UiTest {};

TEST_F(ControlPromisesTest, ASecondFingerOnAHeldButtonDoesNotPressItAgain) {
  auto* b = make<Button>("b", "B");
  b->set_rect({0, 0, 200, 100});
  int downs = 0, ups = 0, presses = 0;
  b->button_down.connect([&] { ++downs; });
  b->button_up.connect([&] { ++ups; });
  b->pressed.connect([&] { ++presses; });
  frame();
  inject.press({50, 50}, 0);
  frame();
  inject.press({150, 50}, 1);
  frame();
  inject.release(1);
  frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(presses, 0);  // the second finger's lift is not the press
  inject.release(0);
  frame();
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(presses, 1);
}

struct PageCase {
  double page, asked, expected;
};
void PrintTo(const PageCase& c, std::ostream* os) {
  *os << "page " << c.page << ", asked " << c.asked;
}

class RangePageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(RangePageTest, TheValueStopsAPageShortOfTheTop) {
  ProgressBar bar;
  bar.set_max(100);
  bar.set_page(GetParam().page);
  bar.set_value(GetParam().asked);
  EXPECT_DOUBLE_EQ(bar.get_value(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pages, RangePageTest,
                         ::testing::Values(PageCase{20, 95, 80}, PageCase{20, 80, 80},
                                           PageCase{20, 79, 79}, PageCase{0, 95, 95},
                                           PageCase{100, 50, 0}));

struct MaxLengthCase {
  int max;
  const char* text;
  const char* kept;
};
void PrintTo(const MaxLengthCase& c, std::ostream* os) {
  *os << c.max << " \"" << c.text << "\"";
}

class LineEditMaxLengthTest : public UiTest, public ::testing::WithParamInterface<MaxLengthCase> {};

TEST_P(LineEditMaxLengthTest, SetTextKeepsExactlyTheMaximumInCodePoints) {
  auto* e = make<LineEdit>("e");
  e->set_max_length(GetParam().max);
  e->set_text(GetParam().text);
  EXPECT_EQ(e->get_text(), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineEditMaxLengthTest,
    ::testing::Values(MaxLengthCase{3, "你好世界", "你好世"}, MaxLengthCase{4, "abcdef", "abcd"},
                      MaxLengthCase{2, "é日x", "é日"}, MaxLengthCase{4, "你好", "你好"},
                      MaxLengthCase{2, "日本", "日本"}, MaxLengthCase{0, "没有限制", "没有限制"}));

// Records the keys nothing else took.
class KeyProbe : public Node {
 public:
  void _unhandled_input(InputEvent& e) override {
    if (auto* k = e.as<InputEventKey>(); k && k->pressed) ++keys;
  }
  int keys = 0;
};

TEST_F(ControlPromisesTest, BackClosingAPopupGoesNoFurther) {
  auto* below = tree.get_root()->add_child(std::make_unique<KeyProbe>());
  auto* popup = add(std::make_unique<PopupPanel>("popup"), screen);
  popup->add_content(std::make_unique<Probe>("inside"))->set_custom_minimum_size({200, 100});
  popup->popup_centered();
  frame();
  inject.back();
  frame();
  EXPECT_FALSE(popup->is_open());
  EXPECT_EQ(below->keys, 0);
  inject.back();  // with the pop-up closed, Back reaches what lies below
  frame();
  EXPECT_EQ(below->keys, 1);
}

TEST_F(ControlPromisesTest, LabelsSharingAStyleSurviveOneOfThemSwappingIt) {
  auto shared = std::make_shared<LabelSettings>();
  auto* a = make<Label>("a", "A");
  auto* b = make<Label>("b", "B");
  a->set_label_settings(shared);
  b->set_label_settings(shared);
  EXPECT_EQ(shared->changed.connection_count(), 2);
  a->set_label_settings(std::make_shared<LabelSettings>());
  EXPECT_EQ(shared->changed.connection_count(), 1);
  frame();
  shared->set_font_size(40);  // restyles b alone, and nothing freed is touched
  frame();
  b->set_label_settings(nullptr);
  EXPECT_EQ(shared->changed.connection_count(), 0);
}

}  // namespace
}  // namespace engine::ui_test
