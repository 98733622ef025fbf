#include "global/services/ad/ad_permission_overlay.h"

#include "engine/ui/button.h"
#include "global/services/palettes/palette.h"

namespace app {

AdPermissionOverlay::AdPermissionOverlay() : CanvasLayer("AdPermissionOverlay", LAYER) {
  _layout.build(*this, ":AD_PERMISSION_TITLE", ":AD_PERMISSION_TEXT", ":AD_PERMISSION_ACCEPT",
                nullptr);
}

void AdPermissionOverlay::_ready() {
  _layout.confirm_button->pressed.connect(this, &AdPermissionOverlay::accept);
}

void AdPermissionOverlay::accept() {
  if (!is_queued_for_deletion()) queue_free();
}

void AdPermissionOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) _layout.apply_palette(*palette);
}

}  // namespace app
