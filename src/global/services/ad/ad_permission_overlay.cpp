#include "global/services/ad/ad_permission_overlay.h"

#include "global/gui/gui_style.h"

namespace app {

AdPermissionOverlay::AdPermissionOverlay() : AcceptOverlay("AdPermissionOverlay", LAYER) {
  free_on_exit = true;
  set_title(":AD_PERMISSION_TITLE");
  _text_label = _content->add_new_child<engine::Label>("TextLabel", ":AD_PERMISSION_TEXT");
  _text_label->set_autowrap(true);
  _text_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _text_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _confirm_button->set_text(":AD_PERMISSION_ACCEPT");
}

}  // namespace app
