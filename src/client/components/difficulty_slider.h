#pragma once
// The difficulty picker of the configuration overlays: a slider from easy (0) to hard (2) whose
// grabber carries the difficulty's name.
#include "engine/ui/label.h"
#include "game/mode.h"
#include "global/gui/grabber_slider.h"

namespace app {

class DifficultySlider : public GrabberSlider {
 public:
  static constexpr float KNOB_SIZE = 44;

  explicit DifficultySlider(std::string name = "DifficultySlider");

  // Shows the current difficulty's name (scene data; by default above the grabber).
  engine::Label* label = nullptr;

  // The difficulty of the value as a whole number (MODERATE for anything but 0, 1 and 2).
  engine::Ref<Difficulty> get_difficulty() const;
  // Shows its name and moves the slider to its value; null changes nothing.
  void set_difficulty(const engine::Ref<Difficulty>& difficulty);

  void _ready() override;

 protected:
  void _value_changed(double value) override;

 private:
  void _update_label();
};

}  // namespace app
