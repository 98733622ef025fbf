/*
 * Draws a flat button by hand, with a chevron over a disc that appears only while hovered or
 * pressed; both are scaled from the smaller side and centred.
 */
#include "client/pages/templates/back_button.h"

#include <array>

#include "engine/render/canvas.h"

namespace app {

BackButton::BackButton(std::string name) : Button(std::move(name)) {
  set_flat(true);
  set_custom_minimum_size({SIZE, SIZE});
  set_focus_mode(kFocusNone);
}

void BackButton::_draw(engine::Canvas& canvas) {
  const engine::Vector2 size = get_size();
  const engine::Vector2 c = size / 2.0f;
  const float r = std::min(size.x, size.y) / 2;
  // A faint disc shows the pressed and hovered states.
  const DrawMode mode = get_draw_mode();
  if (mode == DrawMode::kPressed || mode == DrawMode::kHoverPressed)
    canvas.draw_circle(c, r - 4, {1, 1, 1, 0.22f}, true, -1, true);
  else if (mode == DrawMode::kHover)
    canvas.draw_circle(c, r - 4, {1, 1, 1, 0.1f}, true, -1, true);
  const float h = r * 0.42f;
  // At the size of 88, r is 44 and h about 18.5: the tip lies about 10.2 left of the centre, the
  // ends about 8.3 right of it.
  const std::array<engine::Vector2, 3> chevron{engine::Vector2(c.x + h * 0.45f, c.y - h),
                                               engine::Vector2(c.x - h * 0.55f, c.y),
                                               engine::Vector2(c.x + h * 0.45f, c.y + h)};
  canvas.draw_polyline(chevron, engine::colors::kWhite, 7, true);
}

}  // namespace app
