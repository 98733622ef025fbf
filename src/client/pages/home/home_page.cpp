/*
 * Wires a pager of tabs to a bar of buttons through one shared index: a tab's child index in the
 * box is also its button's place in `_tab_buttons`. A press on a button asks the pager to move,
 * and the pager's `tab_changed` signal then marks the matching button. The shop badge is
 * recomputed when a store reports a change, through connections made in `_ready` and dropped in
 * `_exit_tree`. Logout runs as a detached task that holds the page weakly, because the page is
 * gone before the task ends.
 */
#include "client/pages/home/home_page.h"

#include <initializer_list>

#include "client/components/background.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/base_button.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/login/login_manager.h"
#include "global/services/music/bgm_player.h"
#include "global/services/palettes/palette.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/user_event_manager.h"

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
  _palette_tab = _tab_box->add_new_child<PaletteTab>();
  _shop_tab = _tab_box->add_new_child<ShopTab>();
  _settings_tab = _tab_box->add_new_child<SettingsTab>();
  _credits_tab = _tab_box->add_new_child<CreditsTab>();
  // Equal expand flags give the five tabs equal shares of the box.
  for (engine::Control* tab : std::initializer_list<engine::Control*>{
           _games_tab, _palette_tab, _shop_tab, _settings_tab, _credits_tab}) {
    tab->set_h_size_flags(engine::kSizeExpandFill);
    // A tab sliding by is copied as one picture, not drawn item by item.
    tab->set_moves_as_picture(true);
  }

  // The tab bar over the tabs' bottom margin.
  _tab_bar = add_new_child<engine::HBoxContainer>("TabBar");
  _tab_bar->set_anchors_and_offsets_preset(engine::LayoutPreset::kBottomWide);
  // Anchored to the bottom edge, the bar gets its height from the top offset alone: 88 units
  // upwards.
  _tab_bar->set_offset(engine::kSideTop, -TAB_BAR_HEIGHT);
  _tab_bar->set_separation(0);
  _tab_group = std::make_shared<engine::ButtonGroup>();
  // These calls must keep the order in which the tabs were added above, since a button's place is
  // the index it sends to the pager. The shop is the third tab, index 2, so the badge lands on the
  // third button.
  _add_tab_button("GamesButton", ":GAMES");
  _add_tab_button("PalettesButton", ":PALETTES");
  _add_tab_button("ShopButton", ":SHOP");
  _add_tab_button("SettingsButton", ":SETTINGS");
  _add_tab_button("CreditsButton", ":CREDITS");
  _shop_badge = Badge::add_to_corner(_tab_buttons[size_t(_shop_tab->get_index())], "ShopBadge");
  _guide = add_new_child<HomePageGuide>(this);
}

namespace {
// The coin, ticket and card-pull stores, in that order (null where one is missing).
std::array<AcquirableManager*, 3> stores() {
  // Looked up afresh on each call, so a caller sees the instances that exist at that moment. The
  // positions must stay fixed, as `_store_connections` is indexed by them.
  return {CoinManager::instance(), TicketManager::instance(), TcgManager::instance()};
}
}  // namespace

// True when a store offers a free or an ad claim, or when the pulls held cover the second draw
// amount. If the amounts were 1 and 10, a count of 10 would qualify and 9 would not. The size test
// guards the index.
bool HomePage::shop_has_claim() {
  for (AcquirableManager* store : stores())
    if (store && (store->can_acquire_free() || store->can_acquire_ad())) return true;
  TcgManager* pulls = TcgManager::instance();
  return pulls && pulls->draw_amounts.size() > 1 && pulls->count >= pulls->draw_amounts[1];
}

void HomePage::_update_shop_badge() {
  _shop_badge->set_visible(shop_has_claim());
}

// The wait begins after `set_current_tab` has returned, so a report sent during that call cannot
// resume it.
engine::Task<> HomePage::_focus_tab_async(engine::Control* tab) {
  _tab_container->set_current_tab(tab->get_index());
  // The first report came as the scroll began; the next one ends it.
  co_await _tab_container->tab_changed;
}

// Also runs when a swipe or another caller moved the pager. An index without a button changes
// nothing in the bar but is still logged.
void HomePage::_on_tab_changed(int index) {
  if (index >= 0 && index < int(_tab_buttons.size()))
    _tab_buttons[size_t(index)]->set_pressed_no_signal(true);
  if (UserEventManager* events = UserEventManager::instance())
    events->log_event("home_page_tab_changed", engine::Dictionary{{"tab", index}});
}

engine::Button* HomePage::_add_tab_button(const char* node, const char* text) {
  auto* b = _tab_bar->add_new_child<engine::Button>(node, text);
  b->set_toggle_mode(true);
  b->set_button_group(_tab_group);
  b->set_h_size_flags(engine::kSizeExpandFill);
  b->set_custom_minimum_size({0, float(TAB_BAR_HEIGHT)});
  b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  // Taken before the push, so the first button gets 0. The handler captures it by value because
  // the local is gone when a press arrives.
  const int index = int(_tab_buttons.size());
  b->pressed.connect(this, [this, index] { _tab_container->set_current_tab(index); });
  _tab_buttons.push_back(b);
  return b;
}

void HomePage::_enter_tree() {
  Page::_enter_tree();
  // Coming home ends a try-out that a rewarded video kept in force.
  if (PaletteManager* palettes = PaletteManager::instance();
      palettes && palettes->get_temp_palette())
    palettes->restore_palette();
}

void HomePage::_ready() {
  Page::_ready();
  // The bar follows the pager, whoever changed the tab.
  _tab_container->tab_changed.connect(this, &HomePage::_on_tab_changed);
  // The starting tab's button is marked by hand, without waiting for a report from the pager.
  const int first = _tab_container->init_tab;
  if (first >= 0 && first < int(_tab_buttons.size()))
    _tab_buttons[size_t(first)]->set_pressed_no_signal(true);
  _settings_tab->logout_requested.connect(this, [this] {
    if (engine::SceneTree* tree = get_tree())
      engine::spawn(tree->task_scope(), &HomePage::_logout_async, engine::Weak<HomePage>(this))
          .detach();
  });
  // The badge follows the stores' changes only, not the clock.
  _update_shop_badge();
  const auto all = stores();
  // Each connection id is stored at its store's position, where `_exit_tree` looks for it. A
  // missing store leaves its id at 0, meaning not connected.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i])
      _store_connections[i] = all[i]->updated.connect(this, [this] { _update_shop_badge(); });
  if (BgmPlayer* bgm = BgmPlayer::instance(); bgm && !bgm->is_playing()) bgm->play();
}

void HomePage::_exit_tree() {
  Page::_exit_tree();
  const auto all = stores();
  for (size_t i = 0; i < all.size(); ++i) {
    // A store that has gone since `_ready` is skipped; its id is cleared all the same, so no
    // connection is dropped twice.
    if (all[i] && _store_connections[i]) all[i]->updated.disconnect(_store_connections[i]);
    _store_connections[i] = 0;
  }
}

// The order matters: cover up, log out, change page, wait for this page to leave, cover down. The
// method is static and takes a weak reference, so it touches no member directly after a wait.
engine::Task<> HomePage::_logout_async(engine::Weak<HomePage> home) {
  LoadingOverlay* cover = LoadingOverlay::instance();
  // The cover goes whatever ends this flow.
  engine::ScopeGuard hide([] {
    if (LoadingOverlay* c = LoadingOverlay::instance()) c->hide();
  });
  if (cover) co_await cover->show_async();
  if (LoginManager* login = LoginManager::instance()) co_await login->logout_async();
  // Resolved only now because the page may have been freed during the waits above. If it has gone,
  // or the change of page is refused, the task ends here and the guard still hides the cover.
  HomePage* page = home.get();
  engine::SceneTree* tree = page ? page->get_tree() : nullptr;
  if (!tree || !Page::change_page(*tree, "login", page->transition_scene)) co_return;
  // The change of page removes this page after the login page is ready.
  while (home.get() && home->is_inside_tree()) co_await tree->process_frame;
}

// A null palette keeps the colours in force. Text colours are chosen separately for the two
// states, as each state has its own background.
void HomePage::apply_palette(const engine::Ref<Palette>& palette) {
  Page::apply_palette(palette);
  if (!palette) return;
  // One pair of styles for every tab button.
  auto released = gui_style::rounded(palette->color_4, 0, 8);
  auto pressed = gui_style::rounded(palette->color_3, 0, 8);
  pressed->set_border_color(palette->color_4);
  pressed->set_border_width_all(4);
  const engine::Color text_off = Palette::readable_against(palette->text_color, palette->color_4);
  const engine::Color text_on = Palette::readable_against(palette->text_color, palette->color_3);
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
