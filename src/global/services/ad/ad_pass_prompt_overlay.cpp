#include "global/services/ad/ad_pass_prompt_overlay.h"

#include "engine/ui/button.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
void show_toast(const char* key) {
  // Replaced by the toast service once it exists.
  (void)key;
}
}  // namespace

AdPassPromptOverlay::AdPassPromptOverlay() : CanvasLayer("AdPassPromptOverlay", LAYER) {
  _layout.build(*this, ":AD_PASS_TITLE", ":AD_PASS_TEXT", ":AD_PASS_CONFIRM", ":AD_PASS_CANCEL");
}

void AdPassPromptOverlay::_ready() {
  _layout.confirm_button->pressed.connect(this, &AdPassPromptOverlay::_on_confirm_pressed);
  _layout.cancel_button->pressed.connect(this, &AdPassPromptOverlay::cancel);
}

void AdPassPromptOverlay::_on_confirm_pressed() {
  confirm_async().detach();
}

engine::Task<> AdPassPromptOverlay::confirm_async() {
  AdManager* ads = AdManager::instance();
  if (_confirming || !ads) co_return;
  // One video at a time: a second tap while it plays does nothing.
  _confirming = true;
  _layout.confirm_button->set_disabled(true);
  const bool verified = co_await ads->acquire_ad_pass_async();
  _confirming = false;
  _layout.confirm_button->set_disabled(false);
  if (!verified) co_return;
  show_toast(":ADS_REMOVED");
  queue_free();
  confirmed.emit();
}

void AdPassPromptOverlay::cancel() {
  if (is_queued_for_deletion()) return;
  queue_free();
  canceled.emit();
}

void AdPassPromptOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) _layout.apply_palette(*palette);
}

}  // namespace app
