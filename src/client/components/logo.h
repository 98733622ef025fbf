#pragma once
// The app's logo: four decals in a two-by-two block, a ring, a rounded square, a triangle and a
// plus, each in one of the palette's four accents.
#include <array>

#include "engine/ui/control.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

// One white shape filling its rect; the logo tints it.
class LogoDecal : public engine::Control {
 public:
  enum class Shape { kRing, kSquare, kTriangle, kPlus };
  LogoDecal(std::string name, Shape shape);
  Shape get_shape() const { return _shape; }
  void _draw(engine::Canvas& canvas) override;

 private:
  Shape _shape;
};

class Logo : public engine::Control, public PaletteReceiver {
 public:
  explicit Logo(std::string name = "Logo", float size = 192);

  // Decals 1 to 4 (scene data), tinted color_1 to color_4.
  std::array<engine::CanvasItem*, 4> decals{};

  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app
