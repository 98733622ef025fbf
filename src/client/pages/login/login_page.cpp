#include "client/pages/login/login_page.h"

#include "client/components/background.h"
#include "client/components/logo.h"
#include "engine/ui/box_container.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

LoginPage::LoginPage() : Page("LoginPage", PATH) {
  add_new_child<Background>();
  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  column->set_alignment(engine::BoxAlignment::kCenter);
  column->set_separation(24);
  auto* logo = column->add_new_child<Logo>("Logo", 192);
  logo->set_h_size_flags(engine::kSizeShrinkCenter);
  _title_label = column->add_new_child<engine::Label>("TitleLabel", ":HOME_TITLE");
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->add_theme_font_size_override("font_size", 72);
  _caption_label = column->add_new_child<engine::Label>("CaptionLabel", ":LOGIN_ENTERING");
  _caption_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _caption_label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
}

void LoginPage::_ready() {
  navigate_absolute("home");
}

void LoginPage::apply_palette(const engine::Ref<Palette>& palette) {
  Page::apply_palette(palette);
  if (!palette) return;
  _title_label->add_theme_color_override("font_color", palette->color_1);
  _caption_label->add_theme_color_override("font_color",
                                           Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app
