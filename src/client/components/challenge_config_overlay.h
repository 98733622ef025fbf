#pragma once
// The start panel of a game with a normal and a challenge mode (Minesweeper, Quick 100): a
// challenge switch, the difficulty for the normal mode, and the challenge's own sliders, of
// which each game adds its own. The switch shows one set and hides the other.
#include <string>

#include "client/components/difficulty_slider.h"
#include "client/components/solo_config_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "global/gui/grabber_slider.h"
#include "global/gui/toggle.h"

namespace app {

class ChallengeConfigOverlay : public SoloConfigOverlay {
 public:
  ChallengeConfigOverlay(std::string name, const char* challenge_text);

  Toggle* _challenge_toggle = nullptr;
  engine::VBoxContainer* _normal_container = nullptr;
  DifficultySlider* _difficulty_slider = nullptr;
  engine::VBoxContainer* _challenge_container = nullptr;

  bool is_challenge() const;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // A slider with the panel's knob, and a caption for it, under `parent`.
  static GrabberSlider* _add_slider(engine::Node* parent, const char* name);
  engine::Label* _add_caption(engine::Node* parent, const char* name);
  // "<key's text>: value".
  static std::string _line(const char* key, const std::string& value);
  // {"mode": NORMAL, "difficulty": the slider's}.
  engine::Dictionary _normal_start_data() const;
  virtual void _show_mode(bool challenge);
};

}  // namespace app
