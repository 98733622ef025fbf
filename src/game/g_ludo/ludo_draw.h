#pragma once
// Discs for Ludo's pictures, drawn as round style boxes: they rasterise cleanly at every size
// and place, rim included.
#include "engine/render/canvas.h"
#include "engine/render/style_box.h"

namespace app::ludo_draw {

inline void disc(engine::Canvas& canvas, engine::Vector2 centre, float radius, engine::Color fill,
                 float border = 0, engine::Color rim = {}) {
  engine::StyleBoxFlat box;
  box.set_anti_aliased(true);
  box.set_bg_color(fill);
  box.set_corner_radius_all(radius);
  box.set_border_width_all(border);
  box.set_border_color(rim);
  canvas.draw_style_box(box, engine::Rect2(centre - engine::Vector2(radius, radius),
                                           engine::Vector2(radius, radius) * 2.0f));
}

}  // namespace app::ludo_draw
