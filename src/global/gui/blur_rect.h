#pragma once
// A backdrop whose blur strength scenes drive with set_lod. There is no shader to sample what
// lies below, so the material draws a frosted veil instead: the rectangle's colour fades in
// with the strength (nothing at 0, the full colour from BlurMaterial::FULL_LOD on) under a
// faint light sheen, which reads as a blurred, dimmed backdrop behind overlays. On the web the
// backdrop hides itself and drops its material.
#include "engine/render/material.h"
#include "engine/ui/panel.h"

namespace app {

// The stand-in for the blur shader: parameter "lod" is the strength.
class BlurMaterial : public engine::Material {
 public:
  // The strength at which the veil is fully opaque (as far as its colour allows).
  static constexpr double FULL_LOD = 4.0;

  // How much of the colour shows for a strength: 0 at 0 (or less), 1 from FULL_LOD on.
  static float veil_for_lod(double lod);

  bool draw_rect(engine::Canvas& canvas, const engine::Rect2& rect,
                 engine::Color modulate) override;
};

class BlurRect : public engine::ColorRect {
 public:
  explicit BlurRect(std::string name = "BlurRect");

  // The material's "lod"; 0 without a material or when unset.
  float get_lod() const;
  // Sets "lod" when there is a material; otherwise nothing.
  void set_lod(float amount);

  void _enter_tree() override;
  void _draw(engine::Canvas& canvas) override;
};

}  // namespace app
