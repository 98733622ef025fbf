#include "client/pages/home/home_page.h"

#include "client/components/background.h"
#include "engine/ui/base_button.h"
#include "global/gui/gui_style.h"
#include "global/services/music/bgm_player.h"
#include "global/services/palettes/palette.h"

namespace app {

HomePage::HomePage() : Page("HomePage", PATH) {
  add_new_child<Background>();
  _tab_container = add_new_child<ScrollTabContainer>("TabContainer");
  _tab_container->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  _tab_container->apply_scale_to_tabs = true;
  _tab_box = _tab_container->add_new_child<engine::HBoxContainer>("Tabs");
  _tab_box->set_separation(0);
  _tab_container->set_box(_tab_box);
  _games_tab = _tab_box->add_new_child<GamesTab>();
  _shop_tab = _tab_box->add_new_child<ShopTab>();
  for (engine::Control* tab :
       {static_cast<engine::Control*>(_games_tab), static_cast<engine::Control*>(_shop_tab)})
    tab->set_h_size_flags(engine::kSizeExpandFill);

  // The tab bar over the tabs' bottom margin.
  _tab_bar = add_new_child<engine::HBoxContainer>("TabBar");
  _tab_bar->set_anchors_and_offsets_preset(engine::LayoutPreset::kBottomWide);
  _tab_bar->set_offset(engine::kSideTop, -TAB_BAR_HEIGHT);
  _tab_bar->set_separation(0);
  _tab_group = std::make_shared<engine::ButtonGroup>();
  _add_tab_button("GamesButton", ":GAMES");
  _add_tab_button("ShopButton", ":SHOP");
}

engine::Button* HomePage::_add_tab_button(const char* node, const char* text) {
  auto* b = _tab_bar->add_new_child<engine::Button>(node, text);
  b->set_toggle_mode(true);
  b->set_button_group(_tab_group);
  b->set_h_size_flags(engine::kSizeExpandFill);
  b->set_custom_minimum_size({0, float(TAB_BAR_HEIGHT)});
  b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  const int index = int(_tab_buttons.size());
  b->pressed.connect(this, [this, index] { _tab_container->set_current_tab(index); });
  _tab_buttons.push_back(b);
  return b;
}

void HomePage::_ready() {
  Page::_ready();
  // The bar follows the pager, whoever changed the tab.
  _tab_container->tab_changed.connect(this, [this](int index) {
    if (index >= 0 && index < int(_tab_buttons.size()))
      _tab_buttons[size_t(index)]->set_pressed_no_signal(true);
  });
  const int first = _tab_container->init_tab;
  if (first >= 0 && first < int(_tab_buttons.size()))
    _tab_buttons[size_t(first)]->set_pressed_no_signal(true);
  if (BgmPlayer* bgm = BgmPlayer::instance(); bgm && !bgm->is_playing()) bgm->play();
}

void HomePage::apply_palette(const engine::Ref<Palette>& palette) {
  Page::apply_palette(palette);
  if (!palette) return;
  auto released = gui_style::rounded(palette->background_color, 0, 8);
  auto pressed = gui_style::rounded(palette->color_4, 0, 8);
  const engine::Color text_off =
      Palette::readable_against(palette->text_color, palette->background_color);
  const engine::Color text_on = Palette::readable_against(palette->text_color, palette->color_4);
  for (engine::Button* b : _tab_buttons) {
    b->add_theme_stylebox_override("normal", released);
    b->add_theme_stylebox_override("hover", released);
    b->add_theme_stylebox_override("focus", gui_style::no_focus());
    b->add_theme_stylebox_override("pressed", pressed);
    b->add_theme_stylebox_override("hover_pressed", pressed);
    for (const char* key : {"font_color", "font_hover_color", "font_focus_color"})
      b->add_theme_color_override(key, text_off);
    for (const char* key : {"font_pressed_color", "font_hover_pressed_color"})
      b->add_theme_color_override(key, text_on);
  }
}

}  // namespace app
