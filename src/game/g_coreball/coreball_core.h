#pragma once
// The turning core: its disc, a trigger area that reports every pin entering it, the turning
// container that holds the stuck pins, and the label of the pins the player has stuck.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/physics/area_2d.h"
#include "engine/scene2d/node_2d.h"
#include "engine/ui/label.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class CoreballPin;

class CoreballCore : public engine::Node2D, public PaletteReceiver {
 public:
  static constexpr float RADIUS = 240;  // where the pins' heads stand
  static constexpr float DISC_RADIUS = 120;

  CoreballCore();

  // --- components ---
  engine::Area2D* _area = nullptr;
  engine::Node2D* _pin_container = nullptr;
  engine::Label* _label = nullptr;

  engine::Signal<CoreballPin*> pin_entered;

  // Sets the pin attached and moves it into the turning container where it stands on the screen,
  // with its stick shown.
  void add_pin(CoreballPin* pin);
  // The same for a pin that has no parent yet: its position and rotation are the container's.
  CoreballPin* add_pin(std::unique_ptr<CoreballPin> pin);
  void rotate_container(float angle);
  void set_text(const std::string& text);

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Color _disc_color{1, 1, 1, 1};
};

}  // namespace app
