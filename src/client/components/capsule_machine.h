#pragma once
// The capsule machine of the card pulls: four parts (body, trim, glass, knob), pink and yellow
// balls behind the body and an overlay of outlines, each a white picture tinted by the palette.
// The pictures are rasterised at the size the machine shows, again only when that size changes.
#include <array>
#include <string>

#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace app {

class Palette;

class CapsuleMachine : public engine::Control {
 public:
  enum Layer { GLASS, PINK_BALLS, YELLOW_BALLS, BODY, TRIM, KNOB, OVERLAY, LAYER_COUNT };
  static constexpr const char* PICTURE_DIR = "res://resources/capsule_machine/";

  explicit CapsuleMachine(std::string name = "CapsuleMachine");

  // Parts take color_1 to color_4, the overlay the icon colour, pink balls color_1 and yellow
  // balls color_2.
  void apply_palette(const Palette& palette);
  engine::Color get_layer_color(Layer layer) const { return _colors[size_t(layer)]; }

  void _draw(engine::Canvas& canvas) override;

 private:
  std::array<engine::Color, LAYER_COUNT> _colors{};
  std::array<engine::Ref<engine::Texture>, LAYER_COUNT> _pictures{};
  engine::Vector2i _picture_size{};
};

}  // namespace app
