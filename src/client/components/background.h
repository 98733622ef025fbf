#pragma once
// The page background: a drawing layer below the pages (layer -1) with the screen's colour,
// soft glows of the four accents, a sprinkle of dots in the text and icon colours, and a dim
// over them all in modulate_towards(background colour, modulate_factor), so the colours stay a
// quiet backdrop. The dim rectangle holds the dim's colour and is not drawn: each part draws
// its colour already dimmed (the same blend, one full-screen fill less on every redraw).
#include <array>

#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/panel.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

// One colour part: white soft glows or dots, tinted by the background.
class BackgroundPart : public engine::Control {
 public:
  struct Spot {
    engine::Vector2 center;  // fractions of the screen's size
    float radius;            // fraction of the screen's width (glows) or design units (dots)
  };
  enum class Kind { kGlow, kDots, kFill };
  BackgroundPart(std::string name, Kind kind, std::vector<Spot> spots = {});
  void _draw(engine::Canvas& canvas) override;
  // The dim laid over the part: its colour is drawn mixed towards `color` by `amount`.
  void set_dim(const engine::Color& color, float amount);

 private:
  Kind _kind;
  std::vector<Spot> _spots;
  engine::Color _dim;
  float _dim_amount = 0;
};

class Background : public engine::CanvasLayer, public PaletteReceiver {
 public:
  static constexpr int LAYER = -1;
  // How much of the parts the dim covers.
  static constexpr float DIM_ALPHA = 0.5f;

  explicit Background(std::string name = "Background");

  float modulate_factor = 0.75f;
  // Parts in palette index order: color_1 to color_4, text, icon, background (scene data).
  std::array<engine::CanvasItem*, 7> parts{};
  engine::ColorRect* dim_rect = nullptr;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  // The parts' colours, visibility and the dim: all a background's drawing depends on.
  uint64_t get_content_key() const override;

 private:
  void _set_dim(const engine::Color& color);
};

// Tints a drawn item: a colour rectangle takes the colour, anything else its self-modulate.
void tint_item(engine::CanvasItem* item, const engine::Color& color);

}  // namespace app
