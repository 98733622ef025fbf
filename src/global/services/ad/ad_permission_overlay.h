#pragma once
// The notice shown before the Android permission request of the ad network: one button, and the
// notice frees itself when accepted (the ad service waits for it to leave the tree).
#include "engine/scene2d/canvas_layer.h"
#include "global/services/ad/ad_prompt_layout.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class AdPermissionOverlay : public engine::CanvasLayer, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "global/services/ad/ad_permission_overlay";
  // Above the game page's overlays, below the page curtain.
  static constexpr int LAYER = 8;

  AdPermissionOverlay();

  engine::Button* confirm_button() const { return _layout.confirm_button; }
  engine::Label* title_label() const { return _layout.title_label; }

  // What the confirm button does.
  void accept();

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 private:
  AdPromptLayout _layout;
};

}  // namespace app
