#pragma once
// A backdrop whose blur strength scenes drive with set_lod. The material reads what lies under
// the rectangle once, when it shows or its strength or place changes, and blurs it (scaled
// down, then blurred along each axis) as a mipmap level `lod` would look: nothing at 0,
// 2^lod pixels across. Over it the rectangle's colour fades in with the strength (the full
// colour from BlurMaterial::FULL_LOD on) under a faint light sheen. On the web the backdrop
// hides itself and drops its material.
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/panel.h"

namespace app {

// The stand-in for the blur shader: parameter "lod" is the strength.
class BlurMaterial : public engine::Material {
 public:
  // The strength at which the veil is fully opaque (as far as its colour allows).
  static constexpr double FULL_LOD = 4.0;

  // How much of the colour shows for a strength: 0 at 0 (or less), 1 from FULL_LOD on.
  static float veil_for_lod(double lod);

  // `under` blurred as by a strength of `lod`, at a smaller size when the blur allows it.
  static engine::Image blur(const engine::Image& under, double lod);

  bool draw_rect(engine::Canvas& canvas, const engine::Rect2& rect,
                 engine::Color modulate) override;
  bool reads_screen() const override { return true; }
  // The next draw reads what lies under it again.
  void invalidate() { _blurred = nullptr; }
  // The blurred picture last drawn (null before the first draw with a strength).
  const engine::Texture* get_blurred_texture() const { return _blurred.get(); }

 private:
  engine::Ref<engine::Texture> _blurred;
  double _blurred_lod = 0;
  engine::Transform2D _blurred_screen;
  engine::Rect2 _blurred_rect, _blurred_pixels;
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
