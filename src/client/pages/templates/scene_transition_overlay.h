#pragma once
// The page curtain: a screen-covering rectangle in the palette's background colour with a band
// of the four accent colours along its lower edge, so the slide is seen even over a page of the
// same colour. Hidden when ready; a page change slides it in, swaps the pages under it and
// slides it out.
#include <array>

#include "engine/ui/panel.h"
#include "global/gui/transition_overlay.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SceneTransitionOverlay : public TransitionOverlay, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "client/pages/templates/scene_transition_overlay";

  SceneTransitionOverlay();

  engine::ColorRect* _background = nullptr;

  // The background takes the palette's background colour; the band its accents.
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  std::array<engine::ColorRect*, 4> _band{};
};

}  // namespace app
