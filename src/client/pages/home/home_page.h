#pragma once
// The home page, a top page: a pager of tabs (games, palettes, shop) over the painted background,
// and a bar of tab buttons below, one per tab, kept in step with the pager. It starts the music
// when it is not playing.
#include <memory>
#include <vector>

#include "client/pages/home/games_tab.h"
#include "client/pages/home/palette_tab.h"
#include "client/pages/home/shop_tab.h"
#include "client/pages/templates/page.h"
#include "global/gui/scroll_tab_container.h"

namespace app {

class HomePage : public Page {
 public:
  static constexpr const char* PATH = "client/pages/home/home_page";
  static constexpr int TAB_BAR_HEIGHT = 88;

  HomePage();

  ScrollTabContainer* _tab_container = nullptr;
  engine::HBoxContainer* _tab_box = nullptr;
  GamesTab* _games_tab = nullptr;
  PaletteTab* _palette_tab = nullptr;
  ShopTab* _shop_tab = nullptr;
  engine::HBoxContainer* _tab_bar = nullptr;
  // One button per tab, in the tabs' order.
  std::vector<engine::Button*> _tab_buttons;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _enter_tree() override;
  void _ready() override;

 private:
  engine::Button* _add_tab_button(const char* node, const char* text);
  std::shared_ptr<engine::ButtonGroup> _tab_group;
};

}  // namespace app
