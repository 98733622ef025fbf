/*
 * Maps a strength to a duration and passes it to the platform's vibration call, with button
 * presses taking the same path through one signal shared by all buttons.
 */
#include "global/services/vibration/vibration_manager.h"

#include "engine/core/scene_tree.h"
#include "engine/os/os.h"
#include "engine/ui/base_button.h"

namespace app {

VibrationManager::VibrationManager() : Node("VibrationManager") {}

int VibrationManager::duration_of(int strength) {
  switch (strength) {
    case VibrationStrength::LIGHT:
      return LIGHT_DURATION_MS;
    case VibrationStrength::MEDIUM:
      return MEDIUM_DURATION_MS;
    case VibrationStrength::STRONG:
      return STRONG_DURATION_MS;
    default:
      return 0;
  }
}

void VibrationManager::vibrate(int strength) {
  if (disabled) return;
  const int ms = duration_of(strength);
  // An unknown strength has duration 0 and ends here, so the platform is not called for it.
  if (ms == 0) return;
  engine::os().vibrate_handheld(ms, AMPLITUDE);
}

void VibrationManager::_enter_tree() {
  engine::BaseButton::any_pressed().connect(this, &VibrationManager::_on_button_pressed);
}

// Mirrors _enter_tree, so the node hears button presses only while it is in the tree.
void VibrationManager::_exit_tree() {
  engine::BaseButton::any_pressed().disconnect(this, &VibrationManager::_on_button_pressed);
}

void VibrationManager::_on_button_pressed(engine::BaseButton* button) {
  if (button->play_click) vibrate(VibrationStrength::LIGHT);
}

}  // namespace app
