// The shop's ticket section drawn headless in every locale, with some coins and tickets held:
// every row within the screen, captions clear of their buttons. HOME_SCREENSHOT_DIR names the
// folder of the pictures (docs/ for the README's shots).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "client/pages/home/home_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

// The Klotski section, whose place follows the card skins' section when card skins ship.
constexpr int kKlotskiSection = -1;

struct ShopShot {
  const char* locale;
  int section;
  const char* file;
  const char* palette = ":PALETTE_DEFAULT";
};

class ShopShotTest : public HomeTest, public ::testing::WithParamInterface<ShopShot> {
 protected:
  bool first_run_guide() const override { return false; }
  bool draw_frames() const override { return true; }
  void TearDown() override {
    HomeTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
};

TEST_P(ShopShotTest, EveryRowFitsTheScreenAndNoCaptionTouchesItsButton) {
  const ShopShot& shot = GetParam();
  engine::TranslationServer::get().set_locale(shot.locale);
  PaletteManager* pm = PaletteManager::instance();
  ASSERT_NE(pm, nullptr);
  engine::Ref<Palette> palette = pm->find_palette(shot.palette);
  ASSERT_TRUE(palette);
  pm->apply_palette(palette);
  CoinManager::instance()->acquire(320);
  TicketManager::instance()->acquire(2);
  Page::open_first_page(tree(), "/home");
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  ShopTab* tab = home->_shop_tab;
  home->_tab_container->set_current_tab(tab->get_index());
  const int section =
      shot.section == kKlotskiSection ? 3 + (tab->_card_skin_tab ? 1 : 0) : shot.section;
  tab->_tab_container->set_current_tab(section);
  seconds(1.0);
  const ShopTab::Section* sections[] = {&tab->_ticket, &tab->_coin, &tab->_pull};
  if (section >= 3) {
    // The Klotski section: every tile within the screen.
    ASSERT_FALSE(tab->_skin_tabs.empty());
    for (SkinToggle* t : tab->_skin_tabs[0]->get_sections().at(0)->get_toggles()) {
      EXPECT_GE(t->get_screen_rect().position.x, 0.0f);
      EXPECT_LE(t->get_screen_rect().end().x, 720.5f);
    }
  }
  const ShopTab::Section& shown = *sections[std::min(section, 2)];
  for (const ShopTab::Offer* offer : {&shown.free_claim, &shown.video_claim}) {
    if (section >= 3) break;
    const engine::Rect2 row = offer->row->get_screen_rect();
    EXPECT_GE(row.position.x, 0.0f);
    EXPECT_LE(row.end().x, 720.5f);
    const engine::Rect2 button = offer->button->get_screen_rect();
    EXPECT_LE(button.end().x, row.end().x + 0.5f);
    auto* caption =
        dynamic_cast<engine::Control*>(offer->row->get_node_or_null("Row/CaptionLabel"));
    ASSERT_NE(caption, nullptr);
    EXPECT_LE(caption->get_screen_rect().end().x, button.position.x + 0.5f);
  }
  EXPECT_LE(tab->_reminder_label->get_screen_rect().end().x, 720.5f);
  engine::Image image = driver->device()->screenshot();
  const char* out = std::getenv("HOME_SCREENSHOT_DIR");
  const std::string path = std::string(out ? out : ".") + "/" + shot.file;
  EXPECT_TRUE(image.save_png(path)) << path;
}

// A tap gives a button focus; a focus box drawn over a pressed fill would show the button as
// released and hide its text. Tapped on screen, the shop's toggle and home's tab button show
// the pressed fill.
class TappedButtonTest : public HomeTest {
 protected:
  bool first_run_guide() const override { return false; }
  bool draw_frames() const override { return true; }
};

TEST_F(TappedButtonTest, TappedTogglesShowThePressedFill) {
  Page::open_first_page(tree(), "/home");
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  const size_t shop = size_t(home->_shop_tab->get_index());
  ASSERT_LT(shop, home->_tab_buttons.size());
  // Home's tab buttons fill a pressed button with color_3 inside a color_4 border.
  const auto& palette = PaletteManager::instance()->get_current_palette();
  // Each sampled where only the fill shows: left of the tab's text, above the toggle's icon
  // (the toggles narrow as games with skins join the row).
  struct Case {
    engine::Button* button;
    engine::Color pressed;
    bool above_icon;
  };
  for (const Case& k : {Case{home->_tab_buttons[shop], palette->color_3, false},
                        Case{static_cast<engine::Button*>(home->_shop_tab->_pull_toggle),
                             palette->color_4, true}}) {
    engine::Button* b = k.button;
    const engine::Color pressed = k.pressed;
    SCOPED_TRACE(b->get_name());
    tap(b);
    seconds(1.0);
    ASSERT_TRUE(b->is_pressed());
    ASSERT_TRUE(b->has_focus());
    engine::Image image = driver->device()->screenshot();
    const engine::Rect2 r = b->get_screen_rect();
    const engine::Vector2 at = k.above_icon ? engine::Vector2(r.get_center().x, r.position.y + 6)
                                            : engine::Vector2(r.position.x + 14, r.get_center().y);
    const engine::Color c = image.get_pixel(int(at.x), int(at.y));
    EXPECT_NEAR(c.r, pressed.r, 0.02f);
    EXPECT_NEAR(c.g, pressed.g, 0.02f);
    EXPECT_NEAR(c.b, pressed.b, 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shots, ShopShotTest,
                         ::testing::Values(ShopShot{"en", 0, "shop.png"},
                                           ShopShot{"zh_CN", 0, "shop_zh_CN.png"},
                                           ShopShot{"zh_HK", 0, "shop_zh_HK.png"},
                                           ShopShot{"en", 2, "shop_pulls.png"},
                                           ShopShot{"en", kKlotskiSection, "shop_skins.png"},
                                           ShopShot{"en", 0, "shop_paper.png", ":PALETTE_PAPER"}),
                         [](const ::testing::TestParamInfo<ShopShot>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace app::home_test
