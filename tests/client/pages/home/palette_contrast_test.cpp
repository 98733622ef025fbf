// What every shipped palette paints on the home screen and in 2048 stays readable: icons on
// the background, the search field's texts, the category chips, a disabled button against an
// enabled one, and 2048's tile colours. Measured on the widgets themselves after the palette's
// broadcast, with the web's contrast ratio and CIE76 colour differences.
#include <gtest/gtest.h>

#include <cmath>

#include "client/pages/home/home_page.h"
#include "game/g_2048/g_2048_tile.h"
#include "global/services/palettes/palette_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

using engine::Color;

double linear(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(const Color& c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
double ratio(const Color& a, const Color& b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

struct Lab {
  double l, a, b;
};
Lab lab(const Color& c) {
  const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
double delta_e(const Color& p, const Color& q) {
  const Lab a = lab(p), b = lab(q);
  return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) +
                   (a.b - b.b) * (a.b - b.b));
}
double chroma(const Color& c) {
  const Lab l = lab(c);
  return std::sqrt(l.a * l.a + l.b * l.b);
}
// A translucent fill as it shows over an opaque colour.
Color over(const Color& fill, const Color& under) {
  return {under.r + (fill.r - under.r) * fill.a, under.g + (fill.g - under.g) * fill.a,
          under.b + (fill.b - under.b) * fill.a, 1};
}
Color fill_of(engine::Control* c, const char* style) {
  auto* flat = dynamic_cast<engine::StyleBoxFlat*>(c->get_theme_stylebox(style));
  EXPECT_NE(flat, nullptr) << c->get_name() << " " << style;
  return flat ? flat->get_bg_color() : Color();
}

TEST_F(HomeTest, EveryShippedPaletteKeepsWhatItPaintsReadable) {
  Page::open_first_page(tree(), "/home");
  seconds(1.0);
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  GamesTab* tab = home->_games_tab;
  engine::Button* chest = tab->_daily_chest_button;  // a plain button: the theme's styles
  PaletteManager* pm = PaletteManager::instance();
  ASSERT_NE(pm, nullptr);
  G2048Tile tile;
  int checked = 0;
  for (const auto& p : pm->get_palettes()) {
    if (!p->official && !p->community) continue;
    SCOPED_TRACE(p->name);
    ++checked;
    pm->apply_palette(p);
    frames(1);
    const Color bg = p->background_color;

    // Icons (the search magnifier, 2048's buttons, back arrows) are tinted with the icon colour
    // and sit on the background.
    EXPECT_EQ(tab->_search_icon->get_self_modulate(), p->icon_color);
    EXPECT_GE(ratio(p->icon_color, bg), 3.0);

    // The search field's text and placeholder on its accent.
    const Color field = fill_of(tab->_search_edit_panel, "panel");
    EXPECT_GE(ratio(tab->_search_edit->get_theme_color("font_color"), field), 4.5);
    EXPECT_GE(ratio(tab->_search_edit->get_theme_color("font_placeholder_color"), field), 4.5);

    // Every chip, released (its tint faint over the background) and pressed (filled).
    for (GameTagToggle* t : tab->get_tag_toggles()) {
      const Color released = over(fill_of(t, "normal"), bg);
      EXPECT_GE(ratio(t->get_theme_color("font_color"), released), 4.5) << t->get_text();
      EXPECT_GE(ratio(t->get_theme_color("font_pressed_color"), fill_of(t, "pressed")), 4.5)
          << t->get_text();
    }

    // A disabled button differs from an enabled one and does not stand out more: it is closer
    // to the background, or paler.
    const Color enabled = fill_of(chest, "normal"), disabled = fill_of(chest, "disabled");
    EXPECT_GE(delta_e(enabled, disabled), 15.0);
    EXPECT_TRUE(ratio(disabled, bg) < ratio(enabled, bg) || chroma(disabled) < chroma(enabled) - 10)
        << "disabled " << Palette::color_to_text(disabled) << " enabled "
        << Palette::color_to_text(enabled);

    // 2048: neighbouring stops of the tiles' gradient are far apart, so neighbouring values
    // (a sixteenth of the gradient apart) still differ.
    tile.apply_palette(p);
    ASSERT_GE(tile.gradient->get_point_count(), 3);
    for (int i = 0; i + 1 < tile.gradient->get_point_count(); ++i)
      EXPECT_GE(delta_e(tile.gradient->get_color(i), tile.gradient->get_color(i + 1)), 25.0)
          << "stops " << i << " and " << i + 1;
  }
  EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace app::home_test
