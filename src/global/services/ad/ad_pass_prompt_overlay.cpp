/*
 * Fills a confirm panel with the offer's texts and holds back its closing until the ad service
 * answers. _confirm only starts the task; the base class's _confirm runs at the end, after a
 * verified video.
 */
#include "global/services/ad/ad_pass_prompt_overlay.h"

#include "global/services/ad/ad_manager.h"
#include "global/services/toast_manager.h"

namespace app {

AdPassPromptOverlay::AdPassPromptOverlay() : ConfirmOverlay("AdPassPromptOverlay", LAYER) {
  free_on_exit = true;
  set_title(":AD_PASS_TITLE");
  _text_label = add_text_label("TextLabel", ":AD_PASS_TEXT");
  _confirm_button->set_text(":AD_PASS_CONFIRM");
  _cancel_button->set_text(":AD_PASS_CANCEL");
}

void AdPassPromptOverlay::_confirm() {
  _confirm_async().detach();
}

engine::Task<> AdPassPromptOverlay::_confirm_async() {
  AdManager* ads = AdManager::instance();
  if (_confirming || !ads) co_return;
  // One video at a time: taps while it plays do nothing.
  _confirming = true;
  _confirm_button->set_disabled(true);
  const bool verified = co_await ads->acquire_ad_pass_async();
  // Reset before the result is tested, so the button works again after an unverified video.
  _confirming = false;
  _confirm_button->set_disabled(false);
  if (!verified) co_return;
  if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(":ADS_REMOVED");
  // Qualified, because a plain _confirm() would start this flow again.
  ConfirmOverlay::_confirm();
}

}  // namespace app
