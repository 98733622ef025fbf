/*
 * Sets the notice's title, text and single button label, and marks the overlay to be freed on
 * closing.
 */
#include "global/services/ad/ad_permission_overlay.h"

namespace app {

AdPermissionOverlay::AdPermissionOverlay() : AcceptOverlay("AdPermissionOverlay", LAYER) {
  free_on_exit = true;
  set_title(":AD_PERMISSION_TITLE");
  _text_label = add_text_label("TextLabel", ":AD_PERMISSION_TEXT");
  _confirm_button->set_text(":AD_PERMISSION_ACCEPT");
}

}  // namespace app
