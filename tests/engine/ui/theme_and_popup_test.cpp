// The shared theme recoloured in place, pop-up panels, and controls freed from their handlers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/style_box.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/theme.h"
#include "tests/engine/ui/ui_test_support.h"

namespace engine::ui_test {
namespace {

class ThemeUseTest : public UiTest {};

TEST_F(ThemeUseTest, RecolouringTheSharedThemeReachesEveryPlainControl) {
  auto* a = make<Button>("a", "A");
  auto* b = make<Button>("b", "B");
  auto* custom = make<Button>("c", "C");
  auto own = make_ref<StyleBoxFlat>();
  custom->add_theme_stylebox_override("normal", own);
  frame();
  auto* shared =
      dynamic_cast<StyleBoxFlat*>(Theme::get_default()->get_stylebox("normal", "Button"));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(a->get_theme_stylebox("normal"), shared);
  EXPECT_EQ(b->get_theme_stylebox("normal"), shared);
  EXPECT_EQ(custom->get_theme_stylebox("normal"), own.get());

  const Color before = shared->get_bg_color();
  const uint64_t gen = get_canvas_generation();
  shared->set_bg_color(Color(1, 0, 0));
  Theme::get_default()->emit_changed();
  EXPECT_NE(get_canvas_generation(), gen);  // the screen is drawn again
  shared->set_bg_color(before);

  // A colour slot edited in place is read at the next draw.
  Theme::get_default()->set_color("font_color", "Label", Color(0, 1, 0));
  auto* label = make<Label>("l", "x");
  EXPECT_EQ(label->get_theme_color("font_color"), Color(0, 1, 0));
  label->add_theme_color_override("font_color", Color(0, 0, 1));
  EXPECT_EQ(label->get_theme_color("font_color"), Color(0, 0, 1));
  Theme::set_default(Theme::make_default());
}

// A control that counts how often it is measured.
class Measured : public Control {
 public:
  using Control::Control;
  Vector2 get_minimum_size() const override {
    ++measures;
    const StyleBox* panel = get_theme_stylebox("panel");
    return panel ? panel->get_minimum_size() : Vector2();
  }
  mutable int measures = 0;
};

// A colour picker drag recolours the theme every frame: colours alone redraw the controls that
// read them and measure none; anything else measures again.
TEST_F(ThemeUseTest, ColourEditsRedrawWithoutMeasuringAndOtherEditsMeasureAgain) {
  auto* label = make<Label>("l", "x");
  auto* probe = make<Measured>("m");
  frame();
  auto redraws = [&] { return label->get_draw_version() + probe->get_draw_version(); };
  const Vector2 label_size = label->get_combined_minimum_size();
  uint64_t drawn = redraws();
  int measures = probe->measures;
  label->get_theme_color("font_color");  // as its drawing reads it (no frame draws here)
  const uint64_t label_drawn = label->get_draw_version();
  Theme::get_default()->set_color("font_color", "Label", Color(0, 1, 0));
  frame();
  EXPECT_GT(label->get_draw_version(), label_drawn) << "the label draws the new colour";
  EXPECT_EQ(probe->measures, measures);
  drawn = redraws();
  Theme::get_default()->emit_colors_changed();  // a style box recoloured in place
  frame();
  EXPECT_GE(redraws(), drawn + 2);
  EXPECT_EQ(probe->measures, measures);

  Theme::get_default()->set_font_size("font_size", "Label", 90);
  frame();
  EXPECT_GT(label->get_combined_minimum_size().y, label_size.y) << "a size edit is laid out";
  EXPECT_GT(probe->measures, measures);

  // Overrides: the same colour does nothing, a new one redraws, a box with other margins
  // measures again and one with the same margins only redraws.
  auto box = [](float margin) {
    auto b = make_ref<StyleBoxFlat>();
    b->set_content_margin_all(margin);
    return b;
  };
  probe->add_theme_stylebox_override("panel", box(4));
  frame();
  struct Case {
    const char* what;
    std::function<void()> edit;
    bool redrawn, measured;
  } cases[] = {
      {"first colour", [&] { probe->add_theme_color_override("c", Color(1, 0, 0)); }, true, false},
      {"same colour", [&] { probe->add_theme_color_override("c", Color(1, 0, 0)); }, false, false},
      {"new colour", [&] { probe->add_theme_color_override("c", Color(0, 0, 1)); }, true, false},
      {"same margins", [&] { probe->add_theme_stylebox_override("panel", box(4)); }, true, false},
      {"other margins", [&] { probe->add_theme_stylebox_override("panel", box(9)); }, true, true},
      {"first number", [&] { probe->add_theme_constant_override("n", 0); }, true, true},
      {"number again", [&] { probe->add_theme_constant_override("n", 0); }, false, false},
  };
  for (const Case& c : cases) {
    const uint64_t v = probe->get_draw_version();
    const int m = probe->measures;
    c.edit();
    frame();
    EXPECT_EQ(probe->get_draw_version() > v, c.redrawn) << c.what;
    EXPECT_EQ(probe->measures > m, c.measured) << c.what;
  }
  EXPECT_EQ(probe->get_combined_minimum_size(), Vector2(18, 18));
  Theme::set_default(Theme::make_default());
}

TEST_F(ThemeUseTest, APopupClosesOnAnOutsideTapOrTheBackKey) {
  auto* below = make<Probe>("below");
  below->set_rect({0, 0, 720, 1280});
  auto* popup = add(std::make_unique<PopupPanel>("popup"), screen);
  auto* inside = popup->add_content(std::make_unique<Probe>("inside", Control::kMouseFilterStop));
  inside->set_custom_minimum_size({300, 200});
  int hides = 0;
  popup->popup_hide.connect([&] { ++hides; });
  popup->popup_centered();
  frame();
  Rect2 panel = popup->get_panel()->get_screen_rect();
  EXPECT_NEAR(panel.get_center().x, 360, 1);
  EXPECT_NEAR(panel.get_center().y, 640, 1);
  tap(panel.get_center());
  EXPECT_EQ(inside->presses(), 1);
  EXPECT_TRUE(popup->is_open());
  tap({20, 20});
  EXPECT_FALSE(popup->is_open());
  EXPECT_TRUE(below->events.empty());  // the closing tap went no further
  popup->popup_at({100, 100});
  frame();
  EXPECT_EQ(popup->get_panel()->get_screen_rect().position, Vector2(100, 100));
  inject.key_tap("Escape");
  frame();
  EXPECT_FALSE(popup->is_open());
  EXPECT_EQ(hides, 2);
}

TEST_F(ThemeUseTest, AButtonFreedByItsOwnPressedHandlerIsSafe) {
  auto* b = make<Button>("b", "Close");
  b->set_rect({0, 0, 200, 80});
  int any = 0;
  auto id = BaseButton::any_pressed().connect([&](BaseButton*) { ++any; });
  b->pressed.connect([this, b] { screen->remove_child(b); });  // destroyed right here
  frame();
  tap({100, 40});
  EXPECT_EQ(screen->get_child_count(), 0);
  EXPECT_EQ(any, 0);  // it was gone before it could be announced
  BaseButton::any_pressed().disconnect(id);
  frame();
}

}  // namespace
}  // namespace engine::ui_test
