#pragma once
// The panel a game page shows before each game: it collects the player's choices and asks the
// page to start with them. The base is empty; the solo and duo overlays and a game's own
// overlay fill it. It slides in and out like every transition overlay.
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "game/game_values.h"
#include "global/gui/transition_overlay.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class ConfigOverlay : public TransitionOverlay, public PaletteReceiver {
 public:
  explicit ConfigOverlay(std::string name = "ConfigOverlay", int layer = Layers::CONFIG)
      : TransitionOverlay(std::move(name), layer) {}

  // The overlay's own start request, for overlays that send one (null when it has none); the
  // page connects it to the game's start.
  virtual engine::Signal<engine::Dictionary>* get_start_requested() { return nullptr; }

  void apply_palette(const engine::Ref<Palette>&) override {}
};

}  // namespace app
