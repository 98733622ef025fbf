/*
 * Gives the window's size in pixels: the viewport's pixel size, its window size if either side is
 * not positive, or the design size when there is no viewport.
 */
#include "global/services/ad/ad_screen.h"

#include "engine/scene2d/viewport.h"

namespace app {

engine::Vector2i ad_window_pixel_size(const engine::SceneTree* tree) {
  const engine::Viewport* viewport = tree ? engine::Viewport::of(tree) : nullptr;
  if (!viewport) {
    return {int(engine::Viewport::kDesignSize.x), int(engine::Viewport::kDesignSize.y)};
  }
  engine::Vector2i pixels = viewport->get_pixel_size();
  if (pixels.x <= 0 || pixels.y <= 0) pixels = viewport->get_window_size();
  return pixels;
}

}  // namespace app
