#pragma once
// The home page, a top page: a pager of tabs (games, palettes, shop, settings, credits) over the
// painted background, and a bar of tab buttons below, one per tab, kept in step with the pager.
// It starts the music when it is not playing, runs the logout that the settings tab asks for,
// logs each change of tab, shows a badge on the shop's button while something can be claimed
// there, and holds the first-run guide until the user has finished it once.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/components/badge.h"
#include "client/pages/home/credits_tab.h"
#include "client/pages/home/games_tab.h"
#include "client/pages/home/home_page_guide.h"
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
  // The dot on the shop's button.
  Badge* _shop_badge = nullptr;
  // Removes itself at once when the user has finished it before.
  HomePageGuide* _guide = nullptr;

  // Scroll the pager to a tab and return when the scroll has ended.
  engine::Task<> focus_games_tab_async() { return _focus_tab_async(_games_tab); }
  engine::Task<> focus_palette_tab_async() { return _focus_tab_async(_palette_tab); }
  engine::Task<> focus_shop_tab_async() { return _focus_tab_async(_shop_tab); }
  // Select the shop's own section; return at once.
  engine::Task<> focus_shop_ticket_section_async() { return _shop_tab->focus_ticket_tab_async(); }
  engine::Task<> focus_shop_coin_section_async() { return _shop_tab->focus_coin_tab_async(); }

  // Whether something in the shop can be claimed now, or a ten-card draw is paid for.
  static bool shop_has_claim();

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _enter_tree() override;
  void _ready() override;
  void _exit_tree() override;

 private:
  engine::Task<> _focus_tab_async(engine::Control* tab);
  void _on_tab_changed(int index);
  void _update_shop_badge();
  engine::Button* _add_tab_button(const char* node, const char* text);
  // Under the loading cover: logs out, opens the login page and waits until this page has left
  // the tree. It runs in the tree's scope, since the change of page frees this page.
  static engine::Task<> _logout_async(engine::Weak<HomePage> home);
  std::shared_ptr<engine::ButtonGroup> _tab_group;
  // The `updated` connections to the coin, ticket and card-pull stores, dropped when the page
  // leaves the tree.
  std::array<uint64_t, 3> _store_connections{};
};

}  // namespace app
