#pragma once
// The offer to earn the ad pass, shown after an interstitial. Confirming plays a rewarded video:
// verified, it shows ":ADS_REMOVED" and closes as any confirm panel does; not verified, it stays
// open. Cancelling closes it. Made for one question, so closing frees it.
#include "engine/core/task.h"
#include "engine/ui/label.h"
#include "global/gui/overlay.h"

namespace app {

class AdPassPromptOverlay : public ConfirmOverlay {
 public:
  static constexpr const char* PATH = "global/services/ad/ad_pass_prompt_overlay";
  static constexpr int LAYER = 8;

  AdPassPromptOverlay();

  engine::Label* _text_label = nullptr;

 protected:
  void _confirm() override;

 private:
  engine::Task<> _confirm_async();
  bool _confirming = false;
};

}  // namespace app
