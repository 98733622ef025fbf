#pragma once
// The play area of Zuma: a touch aims the shooter (turning after the finger every frame while
// held) and shows its aim line, the release fires in the last facing; a tap on the button laid
// over the shooter swaps its two balls instead; the arrow keys fire without turning.
#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"

namespace app {

class ZumaShooter;

class ZumaInputController : public engine::Control {
 public:
  static constexpr float MASK_SIZE = 128;

  explicit ZumaInputController(std::string name = "ZumaInputController");

  ZumaShooter* shooter = nullptr;
  engine::Button* _shooter_mask = nullptr;

  // Lays the swap button over the shooter.
  void reset();
  bool is_aiming() const { return is_processing(); }
  // The last touch, in world coordinates (origin at the screen's centre).
  engine::Vector2 touch_position() const { return _touch; }

  void _ready() override;
  void _process(double delta) override;
  void _gui_input(engine::InputEvent& event) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  engine::Vector2 _half_screen() const;
  void _aim();

  engine::Vector2 _touch;
};

}  // namespace app
