/*
 * Turns the two corner buttons into signals and keeps whether duck is held. The full-page control
 * ignores the mouse itself, so only its buttons take presses.
 */
#include "client/pages/home/g_dino/dino_input_controller.h"

#include "client/components/play_buttons.h"

namespace app {

DinoInputController::DinoInputController() : engine::Control("DinoInputController") {
  set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  set_mouse_filter(kMouseFilterIgnore);
  _duck_button = play_buttons::add_corner(this, "DuckButton", ":DINO_DUCK", false);
  _jump_button = play_buttons::add_corner(this, "JumpButton", ":DINO_JUMP", true);
}

void DinoInputController::_ready() {
  _duck_button->button_down.connect(this, [this] {
    // Set before the signals go out, so a listener that asks `is_duck_pressed` already sees the
    // new state; the release clears it first in the same way.
    _duck_held = true;
    any_pressed.emit();
    duck_started.emit();
  });
  _duck_button->button_up.connect(this, [this] {
    _duck_held = false;
    duck_ended.emit();
  });
  _jump_button->button_down.connect(this, [this] {
    any_pressed.emit();
    jump_pressed.emit();
  });
}

void DinoInputController::apply_palette(const engine::Ref<Palette>& palette) {
  for (engine::Button* b : {_duck_button, _jump_button}) play_buttons::apply_palette(b, palette);
}

}  // namespace app
