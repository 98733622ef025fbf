#pragma once
// One key of Memory Key: a coloured button with its own note, and a flash, a band of light
// (the overlay's material, its "Position" from 0 to 1) sweeping across it while the note
// plays.
#include <string>

#include "engine/core/task.h"
#include "engine/render/material.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/util/tween.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

// Draws a band of light across the rect at "Position" (0: just off the left side, 1: just off
// the right side), in the item's colour.
class MKSweepMaterial : public engine::Material {
 public:
  MKSweepMaterial() { set_shader_parameter("Position", 0.0); }
  bool draw_rect(engine::Canvas& canvas, const engine::Rect2& rect,
                 engine::Color modulate) override;
};

// The overlay the material draws on; it takes no touches.
class MKFlash : public engine::Control {
 public:
  MKFlash();
  void _draw(engine::Canvas& canvas) override;
};

class MKButton : public engine::Button, public PaletteReceiver {
 public:
  static constexpr double HALF_FLASH = 0.25;

  explicit MKButton(int index = 0);
  ~MKButton() override;

  // --- exported ---
  double _bling_time = HALF_FLASH;
  std::string _note;  // the effect's name

  // --- components ---
  MKFlash* flash = nullptr;

  int index = 0;
  engine::Color color() const { return _color; }
  void set_color(engine::Color color);
  double flash_position() const;
  bool is_flashing() const { return _flash_tween && _flash_tween->is_running(); }

  // The flash with the note; returns when the flash has ended (or was cut by another).
  engine::Task<> bling_async();

  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  void _set_position(double position);

  engine::Color _color{1, 1, 1, 1};
  engine::Ref<engine::StyleBoxFlat> _normal;
  engine::Ref<engine::StyleBoxFlat> _pressed;
  engine::Ref<engine::Tween> _flash_tween;
};

}  // namespace app
