/*
 * Builds the shop as a row of toggles over a pager of sections, where a toggle and its page share
 * one index by order of creation. The constructor makes the nodes, _ready fills in the fixed
 * amounts and connects the buttons, and render() redraws prices, claims and badges from the
 * stores. A claim or purchase changes a store, whose updated signal leads back to render().
 * Running cooldowns go to one shared countdown, and _process is on only while it runs. _exit_tree
 * undoes the connections to the stores and the locale setting.
 */
#include "client/pages/home/shop_tab.h"

#include "client/pages/templates/page.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/settings_manager.h"
#include "engine/ui/base_button.h"
#include "global/gui/gui_style.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/app_settings_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/toast_manager.h"

namespace app {

namespace {
constexpr int kRowHeight = 88;
constexpr int kButtonWidth = 220;
constexpr int kFontSize = 28;
constexpr int kCountFontSize = 44;
constexpr float kIconSize = 48;
constexpr float kButtonIconSize = 36;
constexpr float kMachineSize = 200;

// Without a toast manager the message is dropped, so the actions can call this unconditionally.
void toast(const std::string& text) {
  if (ToastManager* t = ToastManager::instance()) t->make_toast(text);
}

// The sign goes in front as given: "x" with 5 makes "x5", "+" with 10 makes "+10". The cast
// matches %lld whatever type int64_t is on the platform.
std::string amount_text(const char* sign, int64_t amount) {
  return engine::format("%s%lld", sign, static_cast<long long>(amount));
}

}  // namespace

// Toggles and sections must be created in the same order, here ticket, coin, pull and then the
// skins. Which skin sections exist is settled once, at construction, so SkinManager and
// GameInfoManager have to be up by then.
ShopTab::ShopTab(std::string name) : Tab(std::move(name)) {
  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_separation(24);

  // Section toggles.
  auto* toggle_margin = column->add_new_child<engine::MarginContainer>("ToggleMargin");
  // apply_scale sets the right margin of the rows listed here.
  _row_margins.push_back(toggle_margin);
  _tab_controller = toggle_margin->add_new_child<engine::HBoxContainer>("ToggleRow");
  _tab_controller->set_separation(12);
  // One group holds the toggles, the skin ones included, so pressing one releases the one before.
  _toggle_group = std::make_shared<engine::ButtonGroup>();
  // Hands back the toggle and writes its corner badge through `badge`, because the _render_
  // methods switch that badge on its own.
  auto make_toggle = [&](const char* node, AcquirableIcon::Kind kind, Badge** badge) {
    auto* t = _tab_controller->add_new_child<engine::Button>(node);
    t->set_toggle_mode(true);
    t->set_button_group(_toggle_group);
    t->set_custom_minimum_size({0, 72});
    t->set_h_size_flags(engine::kSizeExpandFill);
    auto* icon = t->add_new_child<AcquirableIcon>(kind);
    // The icon lies over the middle of the button; ignoring the mouse lets a tap there reach the
    // button.
    icon->set_mouse_filter(kMouseFilterIgnore);
    icon->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenter);
    // The offsets count from the centre anchor: -24 to 24 both ways makes a 48 by 48 icon in the
    // middle.
    icon->set_offset(engine::kSideLeft, -kIconSize / 2);
    icon->set_offset(engine::kSideRight, kIconSize / 2);
    icon->set_offset(engine::kSideTop, -kIconSize / 2);
    icon->set_offset(engine::kSideBottom, kIconSize / 2);
    _track_icon(icon, kind);
    *badge = Badge::add_to_corner(t);
    // The position in _toggles is the page number used in _ready, so a toggle pushed out of order
    // would open the wrong section.
    _toggles.push_back(t);
    return t;
  };
  _ticket_toggle =
      make_toggle("TicketToggle", AcquirableIcon::Kind::kTicket, &_ticket_toggle_badge);
  _coin_toggle = make_toggle("CoinToggle", AcquirableIcon::Kind::kCoin, &_coin_toggle_badge);
  _pull_toggle = make_toggle("PullToggle", AcquirableIcon::Kind::kPull, &_pull_toggle_badge);

  // The inner pager; its margin keeps the room of the home page's tab buttons.
  auto* pager_margin = column->add_new_child<engine::MarginContainer>("PagerMargin");
  pager_margin->set_v_size_flags(engine::kSizeExpandFill);
  inner_container = pager_margin;
  _tab_container = pager_margin->add_new_child<ScrollTabContainer>("Pager");
  _tab_container->set_v_size_flags(engine::kSizeExpandFill);
  auto* sections = _tab_container->add_new_child<engine::HBoxContainer>("Sections");
  sections->set_separation(0);
  _tab_container->set_box(sections);

  using K = AcquirableIcon::Kind;
  // _make_section has already added the count, free and video rows, so what is added to the box
  // from here on lands below them.
  _ticket = _make_section(sections, "TicketSection", K::kTicket);
  _reminder_label = _ticket.box->add_new_child<engine::Label>("ReminderLabel");
  _reminder_label->set_autowrap(true);
  _reminder_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _reminder_label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _labels.push_back(_reminder_label);
  // The last three arguments are claim, priced_in_coins and ticket_price. Tickets are bought with
  // coins, so only the middle one is set and the button gets a coin icon.
  _ticket_exchange =
      _make_offer(_ticket.box, "ExchangeRow", K::kTicket, ":SHOP_EXCHANGE", false, true, false);
  _ticket_expand =
      _make_offer(_ticket.box, "ExpandRow", K::kTicket, ":SHOP_EXPAND", false, true, false);

  _coin = _make_section(sections, "CoinSection", K::kCoin);
  // The one offer paid in tickets, hence ticket_price; the expansion after it costs coins again.
  _coin_exchange =
      _make_offer(_coin.box, "ExchangeRow", K::kCoin, ":SHOP_EXCHANGE", false, false, true);
  _coin_expand = _make_offer(_coin.box, "ExpandRow", K::kCoin, ":SHOP_EXPAND", false, true, false);

  _pull = _make_section(sections, "PullSection", K::kPull);
  _capsule_machine = _pull.box->add_new_child<CapsuleMachine>();
  _capsule_machine->set_custom_minimum_size({0, kMachineSize});
  // Index 1 puts the machine straight under the count row, above the two claims that _make_section
  // added.
  _pull.box->move_child(_capsule_machine, 1);
  // Every slot of _pull_buys gets a row, priced or not; _render_pull hides the rows that have no
  // price.
  for (size_t i = 0; i < _pull_buys.size(); ++i) {
    const std::string node = "BuyRow" + std::to_string(i);
    _pull_buys[i] = _make_offer(_pull.box, node.c_str(), K::kPull, ":SHOP_BUY", false, true, false);
  }
  _card_pull_button = _pull.box->add_new_child<engine::Button>("CardPullButton", ":SHOP_CARD_PULL");
  _card_pull_button->set_custom_minimum_size({0, kRowHeight});
  _card_pull_button->add_theme_font_size_override("font_size", kFontSize);
  _card_pull_badge = Badge::add_to_corner(_card_pull_button);

  // Skin sections: the card skins, then each game with skins (the card game's own excepted).
  _skin_unlock_overlay = add_new_child<SkinUnlockOverlay>();
  SkinManager* skins = SkinManager::instance();
  // With no skin manager the shop keeps just its three store sections.
  if (!skins) return;
  // A type without skins gets neither toggle nor page; leaving out only one of them would shift
  // the indexes of all later sections.
  if (!skins->get_skins_by_type(":CARD").empty())
    _card_skin_tab = _add_skin_section(sections, ":CARD", ":CARD");
  TcgManager* pulls = TcgManager::instance();
  if (GameInfoManager* games = GameInfoManager::instance())
    for (const engine::Ref<GameInfo>& info : games->get_infos()) {
      // The card game is recognised by name, not by object, so it is left out even if the list
      // holds another GameInfo for it. With no TcgManager or no game_info, nothing is left out on
      // this ground.
      if (!info || (pulls && pulls->game_info && pulls->game_info->get_name() == info->get_name()))
        continue;
      if (skins->get_skins_by_game(*info).empty()) continue;
      _skin_tabs.push_back(_add_skin_section(sections, info->get_name(), info->title));
    }
}

// Adds the toggle and the page in one call, which keeps their indexes equal. `key` names the nodes
// and picks the skins, while `title` is what is shown. It has to run before _ready, which connects
// the toggles it finds in _toggles at that moment.
SkinTab* ShopTab::_add_skin_section(engine::HBoxContainer* sections, const std::string& key,
                                    const std::string& title) {
  // A plain toggle like the first one, in the same group.
  auto* toggle = _tab_controller->add_new_child<engine::Button>("SkinToggle_" + key, title);
  toggle->set_toggle_mode(true);
  toggle->set_button_group(_toggle_group);
  toggle->set_custom_minimum_size({0, 72});
  toggle->set_h_size_flags(engine::kSizeExpandFill);
  toggle->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _toggles.push_back(toggle);
  auto* tab = sections->add_new_child<SkinTab>("SkinTab_" + key);
  tab->set_h_size_flags(engine::kSizeExpandFill);
  tab->set_title(title);
  // The skin pages share the one overlay, so the constructor makes it before the first skin
  // section.
  tab->skin_unlock_overlay = _skin_unlock_overlay;
  SkinManager* skins = SkinManager::instance();
  tab->load_skins(key, skins ? skins->get_skins_by_type(key) : SkinManager::SkinList{});
  return tab;
}

// Returns a bundle of pointers by value; the nodes themselves hang in the tree below `sections`.
// The box starts with the count row, the free claim and the video claim, an order the constructor
// relies on when it places the capsule machine.
ShopTab::Section ShopTab::_make_section(engine::HBoxContainer* sections, const char* node,
                                        AcquirableIcon::Kind kind) {
  Section s;
  // A thin inset keeps a fraction of the neighbouring section out of view.
  auto* frame = sections->add_new_child<engine::MarginContainer>(node);
  frame->set_h_size_flags(engine::kSizeExpandFill);
  for (engine::Side side : {engine::kSideLeft, engine::kSideRight}) frame->set_margin(side, 2);
  s.box = frame->add_new_child<engine::VBoxContainer>("Box");
  s.box->set_separation(16);
  auto* count_row = s.box->add_new_child<engine::HBoxContainer>("CountRow");
  count_row->set_alignment(engine::BoxAlignment::kCenter);
  count_row->set_separation(16);
  auto* icon = count_row->add_new_child<AcquirableIcon>(kind);
  icon->set_custom_minimum_size({64, 64});
  _track_icon(icon, kind);
  s.count_label = count_row->add_new_child<engine::Label>("CountLabel");
  s.count_label->add_theme_font_size_override("font_size", kCountFontSize);
  // Labels in this list take the plain icon colour, unlike those inside the offer rows.
  _labels.push_back(s.count_label);
  // Claims carry no price, so these buttons get a badge and no price icon; _render_claims supplies
  // their state.
  s.free_claim = _make_offer(s.box, "FreeRow", kind, ":SHOP_FREE", true, false, false);
  s.video_claim = _make_offer(s.box, "VideoRow", kind, ":SHOP_VIDEO", true, false, false);
  return s;
}

// Sorts icons by the palette entry that colours them, so that apply_palette can tint each list in
// one loop. Those loops use every entry without a test, so a listed icon must not be freed before
// the tab.
void ShopTab::_track_icon(AcquirableIcon* icon, AcquirableIcon::Kind kind) {
  // Tickets and coins take their own accent; pulls the icon colour.
  if (kind == AcquirableIcon::Kind::kTicket)
    _ticket_icons.push_back(icon);
  else if (kind == AcquirableIcon::Kind::kCoin)
    _coin_icons.push_back(icon);
  else
    _icons.push_back(icon);
}

// Builds one row of icon, amount, caption and button. `kind` is what the row gives, while the two
// price flags choose the icon on the button; ticket_price wins if both are set. A badge is made
// only for a claim and a price icon only for a priced row.
ShopTab::Offer ShopTab::_make_offer(engine::VBoxContainer* section, const char* node,
                                    AcquirableIcon::Kind kind, const char* caption, bool claim,
                                    bool priced_in_coins, bool ticket_price) {
  Offer o;
  o.row = section->add_new_child<engine::PanelContainer>(node);
  // A first style from a default palette, so the row has a background before apply_palette swaps
  // in the shared one.
  o.row->add_theme_stylebox_override("panel", gui_style::rounded(Palette().color_4, 20, 12));
  _containers.push_back(o.row);
  auto* h = o.row->add_new_child<engine::HBoxContainer>("Row");
  h->set_separation(12);
  auto* icon = h->add_new_child<AcquirableIcon>(kind);
  icon->set_custom_minimum_size({kIconSize, kIconSize});
  icon->set_v_size_flags(engine::kSizeShrinkCenter);
  _track_icon(icon, kind);
  o.amount_label = h->add_new_child<engine::Label>("AmountLabel");
  o.amount_label->add_theme_font_size_override("font_size", kFontSize);
  o.amount_label->set_custom_minimum_size({80, 0});
  o.amount_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _container_labels.push_back(o.amount_label);
  auto* caption_label = h->add_new_child<engine::Label>("CaptionLabel", caption);
  caption_label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  caption_label->set_h_size_flags(engine::kSizeExpandFill);
  caption_label->set_autowrap(true);
  caption_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _container_labels.push_back(caption_label);
  o.button = h->add_new_child<engine::Button>("Button");
  // A minimum of 220 by 64 (88 - 24); a longer text can still widen the button.
  o.button->set_custom_minimum_size({kButtonWidth, kRowHeight - 24});
  o.button->add_theme_font_size_override("font_size", kFontSize);
  if (priced_in_coins || ticket_price) {
    const auto price_kind =
        ticket_price ? AcquirableIcon::Kind::kTicket : AcquirableIcon::Kind::kCoin;
    o.button_icon = o.button->add_new_child<AcquirableIcon>(price_kind, "PriceIcon");
    o.button_icon->set_mouse_filter(kMouseFilterIgnore);
    o.button_icon->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenterLeft);
    // Measured from the middle of the left edge: the icon spans 16 to 52 across and 18 above and
    // below the centre line.
    o.button_icon->set_offset(engine::kSideLeft, 16);
    o.button_icon->set_offset(engine::kSideRight, 16 + kButtonIconSize);
    o.button_icon->set_offset(engine::kSideTop, -kButtonIconSize / 2);
    o.button_icon->set_offset(engine::kSideBottom, kButtonIconSize / 2);
    (ticket_price ? _ticket_icons : _coin_icons).push_back(o.button_icon);
  }
  // _render_claims uses the badge without a null test, so it may only be given rows made with
  // `claim` set.
  if (claim) o.badge = Badge::add_to_corner(o.button);
  return o;
}

// Any of the managers may be missing: its fixed labels are then skipped, and the handlers test the
// pointer they captured when pressed. Those captured pointers are the ones found now, while the
// render methods ask instance() again each time.
void ShopTab::_ready() {
  Tab::_ready();
  TicketManager* tickets = TicketManager::instance();
  CoinManager* coins = CoinManager::instance();
  TcgManager* pulls = TcgManager::instance();

  // 1. A toggle scrolls the pager to its own position, from a tap or from code.
  for (size_t i = 0; i < _toggles.size(); ++i)
    _toggles[i]->toggled.connect(this, [this, i](bool on) {
      // toggled also carries false; a toggle being released must not scroll the pager to its own
      // page. The index is captured by value because i moves on with the loop.
      if (on) _tab_container->set_current_tab(int(i));
    });
  // Marks the first toggle without firing toggled, so opening the tab starts no scroll.
  _ticket_toggle->set_pressed_no_signal(true);
  // And the toggles follow the pager, whoever moved it.
  _tab_container->tab_changed.connect(this, [this](int index) {
    // Pressed without a signal, or the handler above would call set_current_tab while the pager is
    // still reporting its move. The range test ignores an index that has no toggle.
    if (index >= 0 && index < int(_toggles.size()))
      _toggles[size_t(index)]->set_pressed_no_signal(true);
  });

  // 2. Fixed labels.
  if (tickets) {
    // The amounts are read once, here; render() doesn't touch the amount labels again.
    _ticket.free_claim.amount_label->set_text(amount_text("x", tickets->free_reward));
    _ticket.video_claim.amount_label->set_text(amount_text("x", tickets->ad_reward));
  }
  _ticket_exchange.amount_label->set_text(amount_text("x", exchange_ticket_amount));
  _ticket_expand.amount_label->set_text(amount_text("+", ticket_capacity_expand_amount));
  if (coins) {
    _coin.free_claim.amount_label->set_text(amount_text("x", coins->free_reward));
    _coin.video_claim.amount_label->set_text(amount_text("x", coins->ad_reward));
  }
  _coin_exchange.amount_label->set_text(amount_text("x", exchange_coin_amount));
  _coin_expand.amount_label->set_text(amount_text("+", coin_capacity_expand_amount));
  if (pulls) {
    _pull.free_claim.amount_label->set_text(amount_text("x", pulls->free_reward));
    _pull.video_claim.amount_label->set_text(amount_text("x", pulls->ad_reward));
    // Stops at the shorter of the two: with three rows and two amounts, the third label stays
    // unset.
    for (size_t i = 0; i < _pull_buys.size() && i < pulls->buy_amounts.size(); ++i)
      _pull_buys[i].amount_label->set_text(amount_text("x", pulls->buy_amounts[i]));
  }

  // 3. Actions.
  _ticket.free_claim.button->pressed.connect(this, [this, tickets] { _claim_free(tickets); });
  _coin.free_claim.button->pressed.connect(this, [this, coins] { _claim_free(coins); });
  _pull.free_claim.button->pressed.connect(this, [this, pulls] { _claim_free(pulls); });
  // detach() lets the claim go on after the press handler has returned; the coroutine itself
  // checks whether the tab is still there.
  _ticket.video_claim.button->pressed.connect(
      this, [this, tickets] { _claim_video_async(tickets).detach(); });
  _coin.video_claim.button->pressed.connect(this,
                                            [this, coins] { _claim_video_async(coins).detach(); });
  _pull.video_claim.button->pressed.connect(this,
                                            [this, pulls] { _claim_video_async(pulls).detach(); });
  // Coins pay and tickets are received. Only `tickets` is tested here, because its price is read
  // before _exchange can check either pointer.
  _ticket_exchange.button->pressed.connect(this, [this, tickets, coins] {
    if (tickets)
      _exchange(coins, tickets->ticket_price, tickets, exchange_ticket_amount,
                ":INSUFFICIENT_COINS");
  });
  _ticket_expand.button->pressed.connect(this, [this, tickets] {
    if (tickets) _expand(tickets, tickets->expand_price, ticket_capacity_expand_amount);
  });
  _coin_exchange.button->pressed.connect(this, [this, tickets, coins] {
    // The price of one ticket is also written in _render_coin, which decides whether the button is
    // enabled; the two must change together.
    _exchange(tickets, 1, coins, exchange_coin_amount, ":INSUFFICIENT_TICKETS");
  });
  _coin_expand.button->pressed.connect(this, [this, coins] {
    if (coins) _expand(coins, coins->expand_price, coin_capacity_expand_amount);
  });
  for (size_t i = 0; i < _pull_buys.size(); ++i)
    _pull_buys[i].button->pressed.connect(this, [this, coins, pulls, i] {
      // Tested at each press, since a row can exist without a price or an amount: with two prices,
      // row index 2 does nothing.
      if (!pulls || i >= pulls->buy_prices.size() || i >= pulls->buy_amounts.size()) return;
      _exchange(coins, pulls->buy_prices[i], pulls, pulls->buy_amounts[i], ":INSUFFICIENT_COINS");
    });
  _card_pull_button->pressed.connect(this, [this] { _open_card_pull(); });

  // 4. Render now and on every change of a store or of the locale.
  AcquirableManager* stores[] = {tickets, coins, pulls};
  // Index k stands for the same store in _stores and _store_connections, and _exit_tree walks them
  // as pairs. A missing store is logged and leaves its slot empty, while the others are still
  // connected.
  for (size_t k = 0; k < 3; ++k) {
    if (!stores[k]) {
      engine::log_error("ShopTab: a store is missing.");
      continue;
    }
    _stores[k] = stores[k];
    _store_connections[k] = stores[k]->updated.connect(this, [this] { render(); });
  }
  if (AppSettingsManager* settings = AppSettingsManager::instance()) {
    _locale_setting = settings->get_setting("language", "locale");
    if (_locale_setting)
      _locale_connection =
          _locale_setting->updated.connect(this, [this](const engine::Variant&) { render(); });
  }
  render();
  // 5. The daily video allowances (a renewal saves, and so renders again).
  for (AcquirableManager* store : stores)
    if (store) store->refresh_available_ad_count();
}

// Cuts the ties to objects that live outside the tab, whose signals would otherwise keep calling
// render() on it. The pointers and ids are cleared as well, so a second call finds nothing to
// disconnect.
void ShopTab::_exit_tree() {
  for (size_t k = 0; k < 3; ++k) {
    // Passes over a slot with no store or with id 0, which means that no connection was made.
    if (AcquirableManager* store = _stores[k].get(); store && _store_connections[k])
      store->updated.disconnect(_store_connections[k]);
    _store_connections[k] = 0;
    _stores[k] = nullptr;
  }
  // The setting came from AppSettingsManager, so it is touched only while that manager exists.
  if (_locale_setting && _locale_connection && AppSettingsManager::instance())
    _locale_setting->updated.disconnect(_locale_connection);
  _locale_setting = nullptr;
  _locale_connection = 0;
  // Ends the countdown ticks; a later render() turns them on again if a cooldown is running.
  set_process(false);
  Tab::_exit_tree();
}

// Nothing is awaited here, so the task completes without waiting for the pager to finish its
// scroll.
engine::Task<> ShopTab::focus_ticket_tab_async() {
  _press_toggle(_ticket_toggle);
  co_return;
}

engine::Task<> ShopTab::focus_coin_tab_async() {
  _press_toggle(_coin_toggle);
  co_return;
}

// Both branches are meant to end in toggled(true), whose handler in _ready moves the pager. A
// toggle that is already down has no change to report, so there the signal is emitted by hand.
void ShopTab::_press_toggle(engine::Button* toggle) {
  if (toggle->is_pressed())
    toggle->toggled.emit(true);
  else
    toggle->set_pressed(true);
}

// --- rendering ----------------------------------------------------------------------------

void ShopTab::render() {
  // _render_claims adds an entry for each running cooldown, so the list must be emptied first or
  // every render would add the same buttons again. Processing stays off until the three sections
  // have had their say.
  _countdown.clear();
  set_process(false);
  _render_ticket();
  _render_coin();
  _render_pull();
  if (_countdown.is_running()) set_process(true);
}

// The first case that applies decides a button. For the free claim that is cooldown, full, open;
// for the video it is none left, cooldown, full, open. A full store on cooldown therefore shows
// the time and not :FULL. The result tells whether either claim is open, which the caller puts on
// the section's toggle as a badge.
bool ShopTab::_render_claims(Section& s, AcquirableManager& store, bool full,
                             const char* no_video_text) {
  using F = ClaimCountdown::Format;
  // Free claim.
  engine::Button* free_button = s.free_claim.button;
  const int64_t free_left = store.get_free_cooldown();
  if (free_left > 0) {
    // No text is set in this branch: the button goes to the countdown together with its time
    // format.
    free_button->set_disabled(true);
    _countdown.add(free_button, F::kHours, double(free_left));
  } else if (full) {
    free_button->set_text(":FULL");
    free_button->set_disabled(true);
  } else {
    free_button->set_text(":ACQUIRE");
    free_button->set_disabled(false);
  }
  // Video claim.
  engine::Button* video_button = s.video_claim.button;
  const int64_t video_left = store.get_ad_cooldown();
  // Comes before the cooldown, because waiting doesn't help once the videos are used up. The text
  // is the caller's: "∞" for tickets, ":LIMIT_REACHED" for coins and pulls.
  if (store.available_ad_count <= 0) {
    video_button->set_text(no_video_text);
    video_button->set_disabled(true);
  } else if (video_left > 0) {
    video_button->set_disabled(true);
    _countdown.add(video_button, F::kMinutes, double(video_left));
  } else if (full) {
    video_button->set_text(":FULL");
    video_button->set_disabled(true);
  } else {
    video_button->set_text(":ACQUIRE");
    video_button->set_disabled(false);
  }
  // Reads back the disabled flags set above, so badge and button can't disagree; it has to stay
  // after both chains.
  s.free_claim.badge->set_visible(!free_button->is_disabled());
  s.video_claim.badge->set_visible(!video_button->is_disabled());
  return s.free_claim.badge->is_visible() || s.video_claim.badge->is_visible();
}

void ShopTab::_render_price(Offer& offer, int64_t price, int64_t held) {
  offer.button->set_text(std::to_string(price));
  // Holding exactly the price is enough: at a price of 50, 50 held enables the button and 49
  // disables it.
  offer.button->set_disabled(held < price);
  // Needed after _render_exchange has hidden the icon for a full store, or the price would come
  // back without it.
  if (offer.button_icon) offer.button_icon->set_visible(true);
}

// While the receiving store is full the offer is closed even if the price could be paid, and the
// price icon goes too, since :FULL is no price. _exchange makes the same test on a press.
void ShopTab::_render_exchange(Offer& offer, bool full, int64_t price, int64_t held) {
  if (!full) {
    _render_price(offer, price, held);
    return;
  }
  offer.button->set_text(":FULL");
  offer.button->set_disabled(true);
  if (offer.button_icon) offer.button_icon->set_visible(false);
}

// Needs both stores, as tickets give the count and claims while coins decide which prices can be
// paid. If either is missing, the section stays as it was.
void ShopTab::_render_ticket() {
  TicketManager* tickets = TicketManager::instance();
  CoinManager* coins = CoinManager::instance();
  if (!tickets || !coins) return;
  const bool full = tickets->is_full();
  // Only the count gives way to the sign, the capacity stays: "∞/30" where a limited store shows
  // "12/30".
  const std::string count =
      tickets->is_unlimited() ? std::string("∞") : std::to_string(tickets->count);
  _ticket.count_label->set_text(
      engine::format("%s/%lld", count, static_cast<long long>(tickets->capacity)));
  const bool badge = _render_claims(_ticket, *tickets, full, "∞");
  // The remainder is joined from two translated pieces around the video count, so it is finished
  // text and has to be built again when the locale changes.
  if (tickets->is_unlimited())
    _reminder_label->set_text(":UNLIMITED_ACTIVATED");
  else
    _reminder_label->set_text(engine::tr(":UNLIMITED_REMAINDER_1") +
                              std::to_string(tickets->available_ad_count) +
                              engine::tr(":UNLIMITED_REMAINDER_2"));
  _render_exchange(_ticket_exchange, full, tickets->ticket_price, coins->count);
  _render_price(_ticket_expand, tickets->expand_price, coins->count);
  _ticket_toggle_badge->set_visible(badge);
}

void ShopTab::_render_coin() {
  TicketManager* tickets = TicketManager::instance();
  CoinManager* coins = CoinManager::instance();
  if (!tickets || !coins) return;
  const bool full = coins->is_full();
  _coin.count_label->set_text(engine::format("%lld/%lld", static_cast<long long>(coins->count),
                                             static_cast<long long>(coins->capacity)));
  const bool badge = _render_claims(_coin, *coins, full, ":LIMIT_REACHED");
  _render_exchange(_coin_exchange, full, 1, tickets->count);
  // Coins pay for their own capacity too, so the price is held against the same count that is
  // shown above.
  _render_price(_coin_expand, coins->expand_price, coins->count);
  _coin_toggle_badge->set_visible(badge);
}

void ShopTab::_render_pull() {
  TcgManager* pulls = TcgManager::instance();
  CoinManager* coins = CoinManager::instance();
  if (!pulls || !coins) return;
  _pull.count_label->set_text(std::to_string(pulls->count));
  // The threshold is the second draw size: with sizes 1 and 5 it is 5, and with fewer than two
  // sizes it is 10. At a threshold of 10, nine pulls show no badge and ten do.
  const int64_t many = pulls->draw_amounts.size() > 1 ? pulls->draw_amounts[1] : 10;
  const bool enough = pulls->count >= many;
  _card_pull_badge->set_visible(enough);
  // Pulls show no full state.
  const bool badge = _render_claims(_pull, *pulls, false, ":LIMIT_REACHED");
  // Rows beyond the price list are hidden and skipped before a price is read: with two prices, row
  // index 2 disappears.
  for (size_t i = 0; i < _pull_buys.size(); ++i) {
    const bool offered = i < pulls->buy_prices.size();
    _pull_buys[i].row->set_visible(offered);
    if (!offered) continue;
    _render_price(_pull_buys[i], pulls->buy_prices[i], coins->count);
  }
  // Lights up for an open claim and also when enough pulls are held, so it can be on while both
  // claims are closed.
  _pull_toggle_badge->set_visible(badge || enough);
}

// When tick() asks for it, a full render reads the cooldowns from the stores again and decides
// afresh whether processing goes on.
void ShopTab::_process(double delta) {
  if (_countdown.tick(delta)) render();
}

// --- actions ------------------------------------------------------------------------------

void ShopTab::_claim_free(AcquirableManager* store) {
  // Only a grant above zero counts as success; a missing store and a result of 0 both give the
  // failure toast. The new count appears through the store's updated signal, not from here.
  const bool ok = store && store->acquire_free() > 0;
  toast(ok ? ":ACQUIRE_SUCCESS" : ":ACQUIRE_FAILED");
}

engine::Task<> ShopTab::_claim_video_async(AcquirableManager* store) {
  // The tab can go away while the video is awaited, so a weak handle is taken before the wait and
  // tested after it; if the tab is gone, no toast is made.
  engine::Weak<ShopTab> self(this);
  // Stays 0 when there is no store, which leads to the failure toast.
  int granted = 0;
  if (store) granted = co_await store->acquire_ad_async();
  if (!self.get()) co_return;
  toast(granted > 0 ? ":ACQUIRE_SUCCESS" : ":ACQUIRE_FAILED");
}

// The price is taken before anything is given, and a refused payment ends the exchange with the
// receiver untouched. For example, buying coins at one ticket with none held toasts `short_toast`
// and grants nothing.
void ShopTab::_exchange(AcquirableManager* payer, int64_t price, AcquirableManager* receiver,
                        int64_t amount, const char* short_toast) {
  if (!payer || !receiver) return;
  // A full store refuses the grant: never take the price for it.
  if (receiver->is_full()) {
    toast(":FULL");
    return;
  }
  if (!payer->consume(price)) {
    toast(short_toast);
    return;
  }
  receiver->acquire(amount);
  toast(":EXCHANGE_SUCCESS");
}

// Coins pay whichever store grows, the coin store included. Unlike _exchange it doesn't test for a
// full store, because more room is just what a full one can use.
void ShopTab::_expand(AcquirableManager* store, int64_t price, int64_t amount) {
  CoinManager* coins = CoinManager::instance();
  if (!coins || !store) return;
  if (!coins->consume(price)) {
    toast(":INSUFFICIENT_COINS");
    return;
  }
  store->expand_capacity(amount);
  toast(":EXPAND_SUCCESS");
}

void ShopTab::_open_card_pull() {
  // Takes the nearest Page above the tab and lets it navigate; pages further up are not asked.
  for (engine::Node* n = get_parent(); n; n = n->get_parent())
    if (auto* page = dynamic_cast<Page*>(n)) {
      page->navigate_relative("g_tcg");
      return;
    }
  engine::log_error("ShopTab: no page to open the card-pull screen from.");
}

// --- palette and scale --------------------------------------------------------------------

void ShopTab::apply_palette(const engine::Ref<Palette>& palette) {
  // A null palette leaves the present colours in place.
  if (!palette) return;
  // The toggles share two styles and the containers one, made once and recoloured in place
  // after (a colour picker drag repaints the tab every frame).
  if (!_toggle_style) {
    _toggle_style = gui_style::rounded(palette->color_3, 20, 8);
    _toggle_pressed_style = gui_style::rounded(palette->color_4, 20, 8);
    _container_style = gui_style::rounded(palette->color_4, 20, 12);
  }
  // Drawn again only when their colours moved.
  const bool toggles_recoloured = _toggle_style->get_bg_color() != palette->color_3 ||
                                  _toggle_pressed_style->get_bg_color() != palette->color_4;
  const bool containers_recoloured = _container_style->get_bg_color() != palette->color_4;
  // The comparisons above must come before these writes: afterwards old and new colours would be
  // equal and nothing would be redrawn.
  _toggle_style->set_bg_color(palette->color_3);
  _toggle_pressed_style->set_bg_color(palette->color_4);
  _container_style->set_bg_color(palette->color_4);
  for (engine::Button* t : _toggles) {
    if (toggles_recoloured) t->queue_redraw();
    // hover_pressed is the last override set below, so finding the shared style there means the
    // other four are in place as well. An override added after it would break that reasoning.
    if (t->has_theme_stylebox_override("hover_pressed") &&
        t->get_theme_stylebox("hover_pressed") == _toggle_pressed_style.get())
      continue;  // styled already
    t->add_theme_stylebox_override("normal", _toggle_style);
    t->add_theme_stylebox_override("hover", _toggle_style);
    t->add_theme_stylebox_override("focus", gui_style::no_focus());
    t->add_theme_stylebox_override("pressed", _toggle_pressed_style);
    t->add_theme_stylebox_override("hover_pressed", _toggle_pressed_style);
  }
  for (engine::PanelContainer* c : _containers) {
    if (containers_recoloured) c->queue_redraw();
    // True on the first pass, when the row still has its own style from _make_offer; afterwards
    // the row already holds the shared one.
    if (c->get_theme_stylebox("panel") != _container_style.get())
      c->add_theme_stylebox_override("panel", _container_style);
  }
  for (engine::Label* l : _labels) l->add_theme_color_override("font_color", palette->icon_color);
  // These labels lie on color_4, so the icon colour is first fitted to be readable against it.
  const engine::Color on_container =
      Palette::readable_against(palette->icon_color, palette->color_4);
  for (engine::Label* l : _container_labels)
    l->add_theme_color_override("font_color", on_container);
  for (engine::CanvasItem* i : _icons) i->set_self_modulate(palette->icon_color);
  for (engine::CanvasItem* i : _ticket_icons) i->set_self_modulate(palette->color_1);
  for (engine::CanvasItem* i : _coin_icons) i->set_self_modulate(palette->color_2);
  _capsule_machine->apply_palette(*palette);
}

// The toggle row lies outside inner_container, so its right margin is set here, after the base
// class has applied the scale.
void ShopTab::apply_scale(double scale) {
  Tab::apply_scale(scale);
  const int m = margin_for_scale(scale);
  for (engine::MarginContainer* row : _row_margins) row->set_margin(engine::kSideRight, m);
}

}  // namespace app
