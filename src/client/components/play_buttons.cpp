/*
 * Creates large buttons anchored to the bottom corners of a parent and colours them from a
 * palette. Positions are offsets from the anchored corner, so the buttons keep their size and
 * margins when the parent is resized.
 */
#include "client/components/play_buttons.h"

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app::play_buttons {

namespace {
constexpr float kWidth = 300;
constexpr float kHeight = 132;
constexpr float kSide = 32;
constexpr float kBottom = 40;
}  // namespace

engine::Button* add_corner(engine::Control* parent, const char* name, const char* text,
                           bool right) {
  auto* b = parent->add_new_child<engine::Button>(name, text);
  const float anchor = right ? 1 : 0;
  b->set_anchor(engine::kSideLeft, anchor);
  b->set_anchor(engine::kSideRight, anchor);
  b->set_anchor(engine::kSideTop, 1);
  b->set_anchor(engine::kSideBottom, 1);
  // Offsets count from the anchored edge: the left button spans 32 to 332, the right one -332 to
  // -32. Vertically both span -172 to -40 from the bottom.
  const float left = right ? -kSide - kWidth : kSide;
  b->set_offset(engine::kSideLeft, left);
  b->set_offset(engine::kSideRight, left + kWidth);
  b->set_offset(engine::kSideTop, -kBottom - kHeight);
  b->set_offset(engine::kSideBottom, -kBottom);
  b->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  b->add_theme_stylebox_override("focus", gui_style::no_focus());
  return b;
}

void apply_palette(engine::Button* b, const engine::Ref<Palette>& palette) {
  if (!palette) return;
  b->add_theme_stylebox_override("normal", gui_style::rounded(palette->color_1));
  b->add_theme_stylebox_override("hover", gui_style::rounded(palette->color_1));
  // The pressed style needs its own shade, since normal and hover share one colour.
  b->add_theme_stylebox_override(
      "pressed", gui_style::rounded(Palette::modulate_against(palette->color_1, 0.2f)));
  b->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app::play_buttons
