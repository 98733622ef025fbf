#pragma once
// The home page, a top page: a pager of tabs (games, palettes, shop, settings, credits) over the
// painted background, and a bar of tab buttons below, one per tab, kept in step with the pager.
// It starts the music when it is not playing, and runs the logout that the settings tab asks for.
#include <memory>
#include <vector>

#include "client/pages/home/credits_tab.h"
#include "client/pages/home/games_tab.h"
#include "client/pages/home/palette_tab.h"
#include "client/pages/home/settings_tab.h"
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
  SettingsTab* _settings_tab = nullptr;
  CreditsTab* _credits_tab = nullptr;
  engine::HBoxContainer* _tab_bar = nullptr;
  // One button per tab, in the tabs' order.
  std::vector<engine::Button*> _tab_buttons;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _enter_tree() override;
  void _ready() override;

 private:
  engine::Button* _add_tab_button(const char* node, const char* text);
  // Under the loading cover: logs out, opens the login page and waits until this page has left
  // the tree. It runs in the tree's scope, since the change of page frees this page.
  static engine::Task<> _logout_async(engine::Weak<HomePage> home);
  std::shared_ptr<engine::ButtonGroup> _tab_group;
};

}  // namespace app
