#pragma once
// One pin: a trigger area around its head with a stick towards the core, drawn only once the
// pin is attached. A queued pin touches nothing (layer and mask 0); a flying or attached pin is
// on layer 1 and sees layer 1.
#include "engine/core/math.h"
#include "engine/physics/area_2d.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class CoreballPin : public engine::Area2D, public PaletteReceiver {
 public:
  enum class State { QUEUED = 0, FLYING = 1, ATTACHED = 2 };
  // From the head's centre towards the core (up, before the pin is turned).
  static constexpr float STICK_LENGTH = 120;

  CoreballPin();

  State get_state() const { return _state; }
  void set_state(State state);
  void show_stick();
  bool is_stick_shown() const { return _stick_shown; }

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  State _state = State::QUEUED;
  bool _stick_shown = false;
  engine::Color _head_color{1, 1, 1, 1};
  engine::Color _stick_color{1, 1, 1, 1};
};

}  // namespace app
