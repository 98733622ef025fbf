#pragma once
// Handset vibration at three strengths, switched off by the vibration setting. Every button of
// the app vibrates lightly when it fires unless its play_click flag is false.
#include "engine/core/node.h"
#include "global/autoload.h"
#include "global/services/vibration/vibration_strength.h"

namespace engine {
class BaseButton;
}

namespace app {

class VibrationManager : public engine::Node, public Autoload<VibrationManager> {
 public:
  static constexpr int LIGHT_DURATION_MS = 50;
  static constexpr int MEDIUM_DURATION_MS = 100;
  static constexpr int STRONG_DURATION_MS = 200;
  static constexpr double AMPLITUDE = 0.6;

  VibrationManager();

  // Set by the "accessibility"/"vibration" setting (off when the setting is false).
  bool disabled = false;

  // Vibrates for the strength's duration at AMPLITUDE; nothing while disabled or for a value
  // that is no VibrationStrength.
  void vibrate(int strength);
  // The duration of a strength in milliseconds, 0 for an unknown one.
  static int duration_of(int strength);

  void _enter_tree() override;
  void _exit_tree() override;

 private:
  void _on_button_pressed(engine::BaseButton* button);
};

}  // namespace app
