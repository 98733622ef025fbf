// The palette tab and its colour picker drawn headless in every locale and on a light palette:
// every colour button's label reads on its colour and fits its button, and the picker stays on
// the screen. HOME_SCREENSHOT_DIR names the folder of the pictures (docs/ for the README's shots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/pages/home/home_page.h"
#include "client/pages/home/palette_create_overlay.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/palettes/palette_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

// Each parameter opens the home page afresh, moves it to the palette tab and checks the colour
// buttons before any overlay covers them. The flags then open the picker or the save panel, whose
// edges are checked against the 720 by 1280 screen. Locale and palette are set before the page
// opens, so the page is built with both. The screenshot comes last and therefore shows whatever
// overlay the parameter asked for.
struct PaletteShot {
  const char* locale;
  const char* file;
  const char* palette = ":PALETTE_DEFAULT";
  bool picker = false;
  bool create = false;
};

class PaletteShotTest : public HomeTest, public ::testing::WithParamInterface<PaletteShot> {
 protected:
  bool first_run_guide() const override { return false; }
  bool draw_frames() const override { return true; }
  // The translation server is shared by the whole process, so without this reset later tests that
  // compare English texts would run in the last shot's locale.
  void TearDown() override {
    HomeTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
};

TEST_P(PaletteShotTest, LabelsReadOnTheirColoursAndEverythingFits) {
  const PaletteShot& shot = GetParam();
  engine::TranslationServer::get().set_locale(shot.locale);
  PaletteManager* pm = PaletteManager::instance();
  ASSERT_NE(pm, nullptr);
  engine::Ref<Palette> palette = pm->find_palette(shot.palette);
  ASSERT_TRUE(palette);
  pm->apply_palette(palette);
  CoinManager::instance()->acquire(320);
  Page::open_first_page(tree(), "/home");
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  PaletteTab* tab = home->_palette_tab;
  home->_tab_container->set_current_tab(tab->get_index());
  seconds(1.0);
  for (int i = 0; i < Palette::COLOR_COUNT; ++i) {
    engine::Button* b = tab->_color_buttons[size_t(i)];
    engine::Label* l = tab->_color_labels[size_t(i)];
    const engine::Color fill = palette->get_color(i);
    // 4.5 is the WCAG AA minimum for normal text. The fill comes from the palette and the text
    // colour from the label's theme, so a label that missed the palette change fails here.
    EXPECT_GE(Palette::contrast_ratio(l->get_theme_color("font_color"), fill), 4.5) << i;
    // Half a pixel of slack here and in the edge checks absorbs layout rounding.
    EXPECT_LE(l->get_combined_minimum_size().y, b->get_size().y + 0.5f) << i;
    EXPECT_GE(b->get_screen_rect().position.x, 0.0f);
    EXPECT_LE(b->get_screen_rect().end().x, 720.5f);
  }
  if (shot.picker) {
    // With the editor locked, a colour button offers the purchase instead of the picker.
    pm->unlock_feature(PaletteManager::Feature::EDITOR);
    // The overlay pointer may be null until a colour is edited, so this call has to precede the
    // lines that reach into it.
    tab->edit_color(Palette::COLOR_3);
    tab->_color_picker_overlay->_picker->set_mode(engine::ColorPicker::Mode::kHsv);
    seconds(0.5);
    const engine::Rect2 panel = tab->_color_picker_overlay->_panel->get_screen_rect();
    EXPECT_GE(panel.position.x, 0.0f);
    EXPECT_LE(panel.end().x, 720.5f);
    EXPECT_GE(panel.position.y, 0.0f);
    EXPECT_LE(panel.end().y, 1280.5f);
  }
  if (shot.create) {
    pm->unlock_feature(PaletteManager::Feature::EDITOR);
    tab->save();
    seconds(1.0);
    auto* create =
        dynamic_cast<PaletteCreateOverlay*>(tab->get_node_or_null("PaletteCreateOverlay"));
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->_preview->get_palette(), pm->get_current_palette());
    const engine::Rect2 panel = create->_panel->get_screen_rect();
    EXPECT_GE(panel.position.y, 0.0f);
    EXPECT_LE(panel.end().y, 1280.5f);
  }
  engine::Image image = driver->device()->screenshot();
  const char* out = std::getenv("HOME_SCREENSHOT_DIR");
  // Without the variable the pictures land in the working directory.
  const std::string path = std::string(out ? out : ".") + "/" + shot.file;
  EXPECT_TRUE(image.save_png(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Shots, PaletteShotTest,
    ::testing::Values(PaletteShot{"en", "palette_tab.png"},
                      PaletteShot{"zh_CN", "palette_tab_zh_CN.png"},
                      PaletteShot{"zh_HK", "palette_tab_zh_HK.png"},
                      PaletteShot{"en", "palette_tab_paper.png", ":PALETTE_PAPER"},
                      PaletteShot{"en", "color_picker.png", ":PALETTE_DEFAULT", true},
                      PaletteShot{"zh_CN", "color_picker_zh_CN.png", ":PALETTE_OCEAN", true},
                      PaletteShot{"en", "palette_create.png", ":PALETTE_DEFAULT", false, true}),
    [](const ::testing::TestParamInfo<PaletteShot>& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so the extension is
      // cut: palette_tab_zh_CN.png becomes palette_tab_zh_CN. File names must differ, or two tests
      // would share a name and a picture.
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace app::home_test
