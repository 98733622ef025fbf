/*
 * Exercises Theme as a plain object, with no scene tree: lookups through type variations, the two
 * version counters and the signal beside them, and the contents of the default theme. The first
 * three tests edit a local Theme, so nothing leaks out of them. The last one replaces the default
 * shared by the whole process and has to put the saved one back.
 */
#include "engine/ui/theme.h"

#include <gtest/gtest.h>

#include "engine/render/style_box.h"
#include "engine/ui/label_settings.h"

namespace engine {
namespace {

TEST(Theme, LookupsFallBackToTheBaseKind) {
  Theme t;
  t.set_color("font_color", "Button", Color(1, 0, 0));
  t.set_type_variation("CheckBox", "Button");
  t.set_color("check_color", "CheckBox", Color(0, 1, 0));
  ASSERT_NE(t.find_color("font_color", "CheckBox"), nullptr);
  EXPECT_EQ(*t.find_color("font_color", "CheckBox"), Color(1, 0, 0));
  EXPECT_EQ(*t.find_color("check_color", "CheckBox"), Color(0, 1, 0));
  // The base does not see what its variations add, and plain getters do not walk bases.
  EXPECT_EQ(t.find_color("check_color", "Button"), nullptr);
  // The has and find forms differ on purpose: has_color() looks at the named kind alone, while
  // find_color() got the same colour through Button above.
  EXPECT_FALSE(t.has_color("font_color", "CheckBox"));
  EXPECT_EQ(t.find_color("font_color", "Nothing"), nullptr);
  // A cycle someone configured ends the walk instead of looping.
  t.set_type_variation("Button", "CheckBox");
  // The name has to be one that neither kind holds, since a hit would end the walk before it came
  // round the cycle.
  EXPECT_EQ(t.find_color("missing", "CheckBox"), nullptr);
}

TEST(Theme, EveryChangeBumpsTheVersionAndSignals) {
  Theme t;
  int signals = 0;
  t.changed.connect([&] { ++signals; });
  uint64_t v = t.get_version();
  t.set_constant("separation", "BoxContainer", 8);
  t.set_stylebox("normal", "Button", make_ref<StyleBoxFlat>());
  t.emit_changed();  // after an in-place edit of a style box
  // Each of the three edits counts exactly once, the bare emit_changed() included.
  EXPECT_EQ(t.get_version(), v + 3);
  EXPECT_EQ(signals, 3);
}

TEST(Theme, ColourEditsLeaveTheLayoutVersion) {
  Theme t;
  int signals = 0;
  t.changed.connect([&] { ++signals; });
  const uint64_t v = t.get_version(), layout = t.get_layout_version();
  t.set_color("font_color", "Label", Color(1, 0, 0));
  t.emit_colors_changed();
  EXPECT_EQ(t.get_version(), v + 2);
  EXPECT_EQ(t.get_layout_version(), layout);
  EXPECT_EQ(signals, 2);
  t.set_font_size("font_size", "Label", 30);
  t.emit_changed();
  // Both of these edits raise both counters, so layout gains 2 while the version, already at v +
  // 2, reaches v + 4.
  EXPECT_EQ(t.get_layout_version(), layout + 2);
  EXPECT_EQ(t.get_version(), v + 4);
}

TEST(Theme, DefaultThemeHasTheStylesThePaletteRecolours) {
  Ref<Theme> t = Theme::make_default();
  // Flat boxes, so a recolouring service can change their fill and border in place.
  const std::pair<const char*, const char*> flat_styles[] = {
      {"normal", "Button"},
      {"pressed", "Button"},
      {"disabled", "Button"},
      {"hover", "PopupMenu"},
      {"panel", "PopupMenu"},
      {"normal", "LineEdit"},
      {"grabber_area", "HSlider"},
      {"slider", "HSlider"},
      {"tab_selected", "TabContainer"},
      {"tab_unselected", "TabContainer"},
      {"panel", "PanelContainer"},
  };
  for (auto [name, kind] : flat_styles)
    EXPECT_NE(dynamic_cast<StyleBoxFlat*>(t->get_stylebox(name, kind)), nullptr)
        << name << " " << kind;
  for (const char* kind : {"Label", "Button", "LineEdit", "PopupMenu"})
    EXPECT_TRUE(t->has_color("font_color", kind)) << kind;
  EXPECT_TRUE(t->has_color("font_placeholder_color", "LineEdit"));
  EXPECT_TRUE(t->has_color("font_uneditable_color", "LineEdit"));
  EXPECT_EQ(t->get_default_font_size(), 28);
}

TEST(Theme, SharedDefaultIsOneMutableObject) {
  Ref<Theme> saved = Theme::get_default();
  // With the default cleared, the next get_default() has to supply a theme and later calls have to
  // return that same object. The raw pointer a owns nothing, so it is used only until the default
  // is replaced again.
  Theme::set_default(nullptr);
  Theme* a = Theme::get_default().get();
  EXPECT_EQ(a, Theme::get_default().get());
  auto ls = make_ref<LabelSettings>();
  a->set_label_settings("title", ls);
  EXPECT_EQ(Theme::get_default()->get_label_settings("title"), ls);
  EXPECT_EQ(Theme::get_default()->get_label_settings_list().size(), 1u);
  Theme::set_default(saved);
}

}  // namespace
}  // namespace engine
