/*
 * Draws a white circle tinted through the self-modulate, so a new palette needs to set just that
 * colour.
 */
#include "client/components/badge.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "global/services/palettes/palette.h"

namespace app {

Badge::Badge(std::string name, float diameter) : Control(std::move(name)) {
  set_custom_minimum_size({diameter, diameter});
  set_mouse_filter(kMouseFilterIgnore);
  set_self_modulate(Palette().color_1);
}

Badge* Badge::add_to_corner(engine::Control* button, std::string name) {
  auto* badge = button->add_new_child<Badge>(std::move(name));
  badge->set_anchors_and_offsets_preset(engine::LayoutPreset::kTopRight);
  // Offsets from the button's top right corner: -18 to 6 across and -6 to 18 down make a 24 by 24
  // square, the default diameter, reaching 6 beyond both edges.
  badge->set_offset(engine::kSideLeft, -18);
  badge->set_offset(engine::kSideTop, -6);
  badge->set_offset(engine::kSideRight, 6);
  badge->set_offset(engine::kSideBottom, 18);
  badge->set_visible(false);
  return badge;
}

void Badge::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) set_self_modulate(palette->color_1);
}

void Badge::_draw(engine::Canvas& canvas) {
  const engine::Vector2 size = get_size();
  // The shorter side sets the radius, so a stretched badge stays round.
  const float r = std::min(size.x, size.y) * 0.5f;
  canvas.draw_circle(size * 0.5f, r, engine::colors::kWhite, true, -1, true);
}

}  // namespace app
