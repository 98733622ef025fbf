#pragma once
// Dino's two on-screen buttons along the bottom of the page: duck on the left (held), jump on
// the right. Either press also reports `any_pressed` first, which starts a game.
#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"

namespace app {

class Palette;

class DinoInputController : public engine::Control {
 public:
  DinoInputController();

  engine::Button* _duck_button = nullptr;
  engine::Button* _jump_button = nullptr;

  engine::Signal<> any_pressed;
  engine::Signal<> duck_started;
  engine::Signal<> duck_ended;
  engine::Signal<> jump_pressed;

  bool is_duck_pressed() const { return _duck_held; }

  void apply_palette(const engine::Ref<Palette>& palette);
  void _ready() override;

 private:
  bool _duck_held = false;
};

}  // namespace app
