// The palette service recolours the shared theme, the label styles and the clear colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/paths.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "engine/ui/label_settings.h"
#include "engine/ui/theme.h"
#include "global/services/palettes/palette_manager.h"

namespace app {
namespace {

using engine::Color;
using engine::Ref;

// Places a PaletteManager in a headless tree with a default theme and one label style, then reads
// colours back from the theme, the style and the viewport. Tests act through the manager alone, so
// what they see is what it pushed into those shared objects.
class PaletteThemeTest : public ::testing::Test {
 protected:
  // The order matters: the user directory is redirected and the theme, with its label style, is
  // handed over before add_child, because the manager applies its current palette when it starts.
  // add_child takes ownership and returns the pointer the tests use.
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "palette_theme_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    _dir = tmpl;
    engine::set_user_dir(_dir);
    theme = engine::Theme::make_default();
    label = engine::make_ref<engine::LabelSettings>();
    theme->set_label_settings("title", label);
    auto pm = std::make_unique<PaletteManager>();
    pm->theme = theme;
    manager = _tree.root()->add_child(std::move(pm));
  }
  // The manager leaves the tree while the user directory still exists; only then is the
  // redirection undone and the directory deleted.
  void TearDown() override {
    _tree.root()->remove_child(manager);
    engine::set_user_dir("");
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }
  // A missing box, or one that is not flat, makes the cast null. The result is then -1 in each
  // channel, which no palette here contains, so a comparison with a palette colour fails instead
  // of crashing on a null pointer.
  Color fill(const char* name, const char* kind) {
    auto* s = dynamic_cast<engine::StyleBoxFlat*>(theme->get_stylebox(name, kind));
    return s ? s->get_bg_color() : Color(-1, -1, -1, -1);
  }
  Color border(const char* name, const char* kind) {
    auto* s = dynamic_cast<engine::StyleBoxFlat*>(theme->get_stylebox(name, kind));
    return s ? s->get_border_color() : Color(-1, -1, -1, -1);
  }
  // Builds a new palette on each call, so tests can compare by value without sharing an object.
  // All seven colours differ, which exposes a theme entry driven by the wrong one. Text is dark
  // and icon is light, so modulate_against lightens the first and darkens the second.
  static Ref<Palette> sample() {
    auto p = engine::make_ref<Palette>();
    p->name = "Sample";
    p->color_1 = Color::from_rgba8(0x11, 0x11, 0x11);
    p->color_2 = Color::from_rgba8(0x22, 0x22, 0x22);
    p->color_3 = Color::from_rgba8(0x20, 0x60, 0xa0);
    p->color_4 = Color::from_rgba8(0xc0, 0xd0, 0xe0);
    p->text_color = Color::from_rgba8(0x30, 0x30, 0x30);
    p->icon_color = Color::from_rgba8(0xf0, 0xf0, 0xf0);
    p->background_color = Color::from_rgba8(0xfa, 0xf5, 0xea);
    return p;
  }

  std::string _dir;
  // Must stay declared before viewport, whose initialiser uses the tree; members are built in this
  // order and destroyed in reverse.
  engine::testing::HeadlessTree _tree;
  engine::Viewport viewport{_tree.tree()};
  Ref<engine::Theme> theme;
  Ref<engine::LabelSettings> label;
  // Not an owner: the tree holds the node, and the pointer is usable from the end of SetUp until
  // TearDown removes it.
  PaletteManager* manager = nullptr;
};

TEST_F(PaletteThemeTest, ApplyRecoloursTheThemeTheLabelStylesAndTheClearColour) {
  // Read before the palette is applied, since the outline must come through unchanged.
  const Color outline_before = theme->get_color("font_outline_color", "Label");
  const Ref<Palette> p = sample();
  manager->apply_palette(p);
  const Color c3 = p->color_3, c4 = p->color_4, text = p->text_color, icon = p->icon_color;
  // Pressed and placeholder entries use factor 0.2, disabled and read-only ones 0.5. Expected
  // values come from the same function as the palette's own shades, so exact comparison works. For
  // example, the icon's 0xf0 is light, so its disabled shade is 240/255 * 0.5, about 0.47.
  auto against = [](Color c, float f) { return Palette::modulate_against(c, f); };

  struct Case {
    const char* what;
    Color got;
    Color want;
  };
  // color_3 drives the active fills, color_4 the borders, fields, panels and tracks, text_color
  // the labels and link buttons, and icon_color whatever is written or drawn on buttons, fields
  // and menus. No row expects color_1 or color_2.
  const Case cases[] = {
      {"button fill", fill("normal", "Button"), c3},
      {"button pressed", fill("pressed", "Button"), against(c3, 0.2f)},
      {"button disabled", fill("disabled", "Button"), against(c3, 0.5f)},
      {"menu hover", fill("hover", "PopupMenu"), c3},
      {"slider fill", fill("grabber_area", "HSlider"), c3},
      {"selected tab", fill("tab_selected", "TabContainer"), c3},
      {"button border", border("normal", "Button"), c4},
      {"text field", fill("normal", "LineEdit"), c4},
      {"menu panel", fill("panel", "PopupMenu"), c4},
      {"slider track", fill("slider", "HSlider"), c4},
      {"unselected tab", fill("tab_unselected", "TabContainer"), c4},
      {"label text", theme->get_color("font_color", "Label"), text},
      {"label disabled", theme->get_color("font_disabled_color", "Label"), against(text, 0.5f)},
      {"label read-only", theme->get_color("font_uneditable_color", "Label"), against(text, 0.5f)},
      {"label placeholder", theme->get_color("font_placeholder_color", "Label"),
       against(text, 0.2f)},
      {"label outline untouched", theme->get_color("font_outline_color", "Label"), outline_before},
      {"link button", theme->get_color("font_color", "LinkButton"), text},
      {"button text", theme->get_color("font_color", "Button"), icon},
      {"button icon", theme->get_color("icon_normal_color", "Button"), icon},
      {"button text disabled", theme->get_color("font_disabled_color", "Button"),
       against(icon, 0.5f)},
      {"text field text", theme->get_color("font_color", "LineEdit"), icon},
      {"text field placeholder", theme->get_color("font_placeholder_color", "LineEdit"),
       against(icon, 0.2f)},
      {"menu text", theme->get_color("font_color", "PopupMenu"), icon},
      {"label style", label->get_font_color(), text},
      {"clear colour", viewport.get_clear_color(), p->background_color},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(PaletteThemeTest, ColourEditsRecolourOnlyWhatThatColourDrives) {
  manager->apply_palette(sample());
  const Color button = fill("normal", "Button");
  const Color field = fill("normal", "LineEdit");
  const Color text = theme->get_color("font_color", "Label");
  // The version counter reveals any write to the theme, even one that would leave the colours
  // compared here the same.
  const uint64_t version = theme->get_version();

  manager->set_color_1(Color(1, 0, 0));
  manager->set_color_2(Color(0, 1, 0));
  EXPECT_EQ(theme->get_version(), version);  // colours 1 and 2 leave the theme alone

  // One edit must reach the text field and raise the version while the button fill, which belongs
  // to color_3, stays put.
  manager->set_color_4(Color(0, 0, 1));
  EXPECT_EQ(fill("normal", "LineEdit"), Color(0, 0, 1));
  EXPECT_EQ(fill("normal", "Button"), button);
  EXPECT_GT(theme->get_version(), version);

  // The label style is a separate object from the theme's Label colour, so both have to follow;
  // button text follows icon_color and must not.
  manager->set_text_color(Color(0.9f, 0.9f, 0.9f));
  EXPECT_EQ(theme->get_color("font_color", "Label"), Color(0.9f, 0.9f, 0.9f));
  EXPECT_EQ(label->get_font_color(), Color(0.9f, 0.9f, 0.9f));
  EXPECT_NE(theme->get_color("font_color", "Button"), Color(0.9f, 0.9f, 0.9f));

  // Changes the viewport only; the text field still shows the blue set above.
  manager->set_background_color(Color(0, 0, 0));
  EXPECT_EQ(viewport.get_clear_color(), Color(0, 0, 0));
  EXPECT_EQ(fill("normal", "LineEdit"), Color(0, 0, 1));
  // These two confirm that the starting colours differed from the edited ones, so the equalities
  // above prove a real change.
  EXPECT_NE(text, Color(0.9f, 0.9f, 0.9f));
  EXPECT_NE(field, Color(0, 0, 1));
}

// Trying out a palette changes what is shown but not which palette is current, so restore_palette
// needs no argument to return to it.
TEST_F(PaletteThemeTest, TryOutRecoloursAndRestoreBringsTheCurrentPaletteBack) {
  const Color before = fill("normal", "Button");
  // An ASSERT, because the final comparison means nothing unless the theme started out showing the
  // current palette.
  ASSERT_EQ(before, manager->get_current_palette()->color_3);  // applied at start
  manager->try_out_palette(sample());
  EXPECT_EQ(fill("normal", "Button"), sample()->color_3);
  manager->restore_palette();
  EXPECT_EQ(fill("normal", "Button"), before);
}

}  // namespace
}  // namespace app
