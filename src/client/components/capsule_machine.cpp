#include "client/components/capsule_machine.h"

#include <algorithm>
#include <cmath>

#include "engine/io/paths.h"
#include "engine/render/canvas.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// Drawing order, back to front.
constexpr std::array<const char*, CapsuleMachine::LAYER_COUNT> kFiles = {
    "glass.svg", "balls_pink.svg", "balls_yellow.svg", "body.svg",
    "trim.svg",  "knob.svg",       "overlay.svg"};

// The pictures of the size rasterised last, shared by every machine: home makes a new one on
// each visit, and rasterising them again took a frame's budget. One size is kept.
struct Pictures {
  int pixels = 0;
  std::array<engine::Ref<engine::Texture>, CapsuleMachine::LAYER_COUNT> layers{};
};
Pictures& shared_pictures() {
  static Pictures p;
  return p;
}

}  // namespace

CapsuleMachine::CapsuleMachine(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
  apply_palette(Palette());
}

void CapsuleMachine::apply_palette(const Palette& palette) {
  _colors[BODY] = palette.color_1;
  _colors[TRIM] = palette.color_2;
  _colors[GLASS] = palette.color_3;
  _colors[KNOB] = palette.color_4;
  _colors[OVERLAY] = palette.icon_color;
  _colors[PINK_BALLS] = palette.color_1;
  _colors[YELLOW_BALLS] = palette.color_2;
  queue_redraw();
}

void CapsuleMachine::_draw(engine::Canvas& canvas) {
  // A square picture, as large as fits, centred.
  const engine::Vector2 size = get_size();
  const float side = std::min(size.x, size.y);
  const float scale = canvas.get_pixel_scale();
  const int pixels = int(std::lround(side * scale));
  if (pixels <= 0 || pixels > 4096) return;
  if (_picture_size.x != pixels) {
    Pictures& shared = shared_pictures();
    if (shared.pixels != pixels) {
      for (size_t i = 0; i < kFiles.size(); ++i)
        shared.layers[i] = engine::Texture::load_svg(
            engine::globalize_path(std::string(PICTURE_DIR) + kFiles[i]), pixels, pixels);
      shared.pixels = pixels;
    }
    _pictures = shared.layers;
    _picture_size = {pixels, pixels};
  }
  const engine::Rect2 rect({(size.x - side) / 2, (size.y - side) / 2}, {side, side});
  for (size_t i = 0; i < _pictures.size(); ++i)
    if (_pictures[i]) canvas.draw_texture_rect(_pictures[i].get(), rect, false, _colors[i]);
}

}  // namespace app
