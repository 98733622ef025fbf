/*
 * Turns the queue flags of a button into its look: one of two style boxes and two small indicators
 * above it. `set_hint` chooses which are shown and `apply_palette` only recolours them, so the two
 * can be called in either order.
 */
#include "game/g_horse/horse_button.h"

#include "engine/render/texture.h"
#include "game/g_horse/horse_art.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// Makes a new box per call, since each button recolours its own two in place.
engine::Ref<engine::StyleBoxFlat> flat_style() {
  auto sb = std::make_shared<engine::StyleBoxFlat>();
  sb->set_corner_radius_all(18);
  sb->set_border_width_all(4);
  return sb;
}

engine::TextureRect* indicator(engine::Control* parent, const char* name, const std::string& svg) {
  auto* r =
      parent->add_new_child<engine::TextureRect>(name, engine::Texture::from_svg_text(svg, 32, 32));
  // Lets a touch on the indicator pass it by.
  r->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  r->set_anchors_preset(engine::LayoutPreset::kCenterTop);
  r->set_offset(engine::kSideLeft, -16);
  r->set_offset(engine::kSideRight, 16);
  // From 48 to 16 above the top edge: a 32 by 32 square with a gap of 16 to the button.
  r->set_offset(engine::kSideTop, -48);
  r->set_offset(engine::kSideBottom, -16);
  r->set_visible(false);
  return r;
}

}  // namespace

HorseButton::HorseButton(std::string name) : engine::Button(std::move(name)) {
  normal_sb = flat_style();
  hint_sb = flat_style();
  add_theme_stylebox_override("focus", gui_style::no_focus());
  play_click = false;  // a press plays the tune's note instead
  _next_indicator = indicator(this, "NextIndicator", horse_art::next_indicator_svg());
  _next_next_indicator = indicator(this, "NextNextIndicator", horse_art::next_next_indicator_svg());
  // Must stay last, as it uses both style boxes and both indicators.
  set_hint(Position::IDLE);
}

void HorseButton::set_hint(int hint) {
  _hint = hint;
  // The flags are tested singly because they combine: hint 3 (CURR and NEXT) is lit and shows the
  // dot.
  const engine::Ref<engine::StyleBoxFlat>& sb = (hint & Position::CURR) ? hint_sb : normal_sb;
  for (const char* look : {"normal", "hover", "pressed"}) add_theme_stylebox_override(look, sb);
  _next_indicator->set_visible((hint & Position::NEXT) != 0);
  _next_next_indicator->set_visible((hint & Position::NEXT_NEXT) != 0);
}

void HorseButton::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  normal_sb->set_bg_color(palette->color_3);
  normal_sb->set_border_color(palette->color_4);
  hint_sb->set_bg_color(palette->color_1);
  hint_sb->set_border_color(palette->color_2);
  _next_indicator->set_self_modulate(palette->color_1);
  _next_next_indicator->set_self_modulate(palette->color_1);
  queue_redraw();
}

}  // namespace app
