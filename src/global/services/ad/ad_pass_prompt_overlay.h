#pragma once
// The offer to earn the ad pass, shown after an interstitial. Confirming plays a rewarded video:
// verified, it shows ":ADS_REMOVED" and frees itself; not verified, it stays open. Cancelling
// frees it. Made for one question, so it is freed rather than hidden.
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene2d/canvas_layer.h"
#include "global/services/ad/ad_prompt_layout.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class AdPassPromptOverlay : public engine::CanvasLayer, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "global/services/ad/ad_pass_prompt_overlay";
  static constexpr int LAYER = 8;

  AdPassPromptOverlay();

  engine::Signal<> confirmed;
  engine::Signal<> canceled;

  engine::Button* confirm_button() const { return _layout.confirm_button; }
  engine::Button* cancel_button() const { return _layout.cancel_button; }
  engine::Label* title_label() const { return _layout.title_label; }

  // The confirm button: earns the pass, and closes on success only.
  engine::Task<> confirm_async();
  // The cancel button.
  void cancel();

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 private:
  void _on_confirm_pressed();

  AdPromptLayout _layout;
  bool _confirming = false;
};

}  // namespace app
