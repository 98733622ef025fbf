// The shop tab on the real home page: its labels and prices, the claims and their countdowns on
// a pinned clock, the full and unaffordable states, the exchanges and purchases on the stores,
// and the wallet counters that scroll the home pager to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/pages/home/home_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/settings_manager.h"
#include "engine/os/clock.h"
#include "engine/os/os.h"
#include "engine/render/style_box.h"
#include "global/gui/toast.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

// Each test calls open(), which pins the clock, loads the page and hands back the shop tab, with
// the three stores kept in the fixture. It then acts either by tap(), which needs the right
// section scrolled into view through show_section(), or by emitting a button's pressed signal,
// which needs no visible button and gets past a disabled one. Results are read from the stores,
// the widget texts and the toasts. Game time moves with seconds() and frames(), while calendar
// time stays pinned until a test moves the clock, so countdown tests have to drive both.
int64_t utc(int year, int month, int day, int hour, int minute, int second) {
  engine::DateTime dt;
  dt.year = year;
  dt.month = month;
  dt.day = day;
  dt.hour = hour;
  dt.minute = minute;
  dt.second = second;
  return engine::unix_from_datetime(dt);
}

class ShopTabTest : public HomeTest {
 protected:
  // The clock and the translation server are process-wide, so a pinned time or a changed locale
  // would carry over into the next test. Both are reset before the base class takes the app down.
  void TearDown() override {
    engine::OS::get().clock().release_time();
    engine::TranslationServer::get().set_locale("en");
    HomeTest::TearDown();
  }
  // Pins the clock, then opens the home page.
  ShopTab* open(int64_t now = utc(2024, 3, 10, 10, 0, 0)) {
    engine::OS::get().clock().set_time(double(now));
    tickets = TicketManager::instance();
    coins = CoinManager::instance();
    pulls = TcgManager::instance();
    // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void. For the same reason a wrong page gives a null return, and callers must check
    // the result with ASSERT_NE before using it.
    EXPECT_TRUE(tickets && coins && pulls);
    Page::open_first_page(tree(), "/home");
    home = dynamic_cast<HomePage*>(current());
    EXPECT_NE(home, nullptr);
    seconds(1.0);  // the games tab's loading layer has gone
    return home ? home->_shop_tab : nullptr;
  }
  // The home pager on the shop, its inner pager on section `index`, so taps reach it.
  void show_section(int index) {
    if (home->_tab_container->get_current_tab() != 1) home->_tab_container->set_current_tab(1);
    home->_shop_tab->_tab_container->set_current_tab(index);
    seconds(0.6);
  }
  // Writes the counts straight into the stores, with no claim or purchase involved, then renders
  // by hand so that button states and labels match the new numbers before the test reads them.
  void set_counts(ShopTab* tab, int64_t ticket_count, int64_t coin_count, int64_t pull_count) {
    tickets->count = ticket_count;
    coins->count = coin_count;
    pulls->count = pull_count;
    tab->render();
  }

  // None of these pointers own anything, and they are null until open() has run. `home` is only
  // good while the home page is in the tree.
  HomePage* home = nullptr;
  TicketManager* tickets = nullptr;
  CoinManager* coins = nullptr;
  TcgManager* pulls = nullptr;
};

std::string text_of(engine::Label* l) {
  return l->get_text();
}

TEST_F(ShopTabTest, DefaultLabelsAndPrices) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  struct Case {
    engine::Label* label;
    const char* text;
  };
  // Amount labels say what a row gives, and the button texts checked below say what it costs.
  const Case cases[] = {
      {tab->_ticket.free_claim.amount_label, "x1"}, {tab->_ticket.video_claim.amount_label, "x1"},
      {tab->_ticket_exchange.amount_label, "x1"},   {tab->_ticket_expand.amount_label, "+1"},
      {tab->_coin.free_claim.amount_label, "x1"},   {tab->_coin.video_claim.amount_label, "x1"},
      {tab->_coin_exchange.amount_label, "x25"},    {tab->_coin_expand.amount_label, "+100"},
      {tab->_pull.free_claim.amount_label, "x1"},   {tab->_pull.video_claim.amount_label, "x1"},
      {tab->_pull_buys[0].amount_label, "x1"},      {tab->_pull_buys[1].amount_label, "x5"},
      {tab->_pull_buys[2].amount_label, "x10"},
  };
  // The label's path is printed on failure, since many rows expect the same "x1" and the text
  // alone would not tell them apart.
  for (const Case& c : cases) EXPECT_EQ(text_of(c.label), c.text) << c.label->get_path();
  // Larger packs are cheaper per pull: 120 for one, 550 / 5 = 110 each, 1000 / 10 = 100 each.
  EXPECT_EQ(tab->_pull_buys[0].button->get_text(), "120");
  EXPECT_EQ(tab->_pull_buys[1].button->get_text(), "550");
  EXPECT_EQ(tab->_pull_buys[2].button->get_text(), "1000");
  EXPECT_EQ(tab->_ticket_exchange.button->get_text(), "50");
  EXPECT_EQ(tab->_ticket_expand.button->get_text(), "100");
  // This price is in tickets, the one above in coins. Changing back and forth loses coins: 50 buy
  // a ticket, and a ticket returns 25.
  EXPECT_EQ(tab->_coin_exchange.button->get_text(), "1");
  EXPECT_EQ(tab->_ticket.count_label->get_text(), "0/5");
  EXPECT_EQ(tab->_coin.count_label->get_text(), "0/1000");
  // Unlike tickets and coins, the pull counter shows no capacity.
  EXPECT_EQ(tab->_pull.count_label->get_text(), "0");
  // Fresh stores: every claim is open, so its badge and its section toggle's badge show.
  EXPECT_EQ(tab->_ticket.free_claim.button->get_text(), ":ACQUIRE");
  EXPECT_TRUE(tab->_ticket.free_claim.badge->is_visible());
  EXPECT_TRUE(tab->_ticket_toggle_badge->is_visible());
  // This badge is about having enough pulls to draw, not about open claims, so it stays hidden
  // with an empty store.
  EXPECT_FALSE(tab->_card_pull_badge->is_visible());
}

TEST_F(ShopTabTest, WalletCountersAndTogglesScrollThePagers) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(home->_tab_container->get_current_tab(), 0);
  EXPECT_TRUE(home->_tab_buttons[0]->is_pressed());
  // The tap lands on the wallet overview inside the games tab, so it has to come while that tab is
  // still the one on screen.
  tap(home->_games_tab->_acquirable_overview);
  seconds(0.6);
  EXPECT_EQ(home->_tab_container->get_current_tab(), 1);
  EXPECT_TRUE(home->_tab_buttons[1]->is_pressed());
  EXPECT_FALSE(home->_tab_buttons[0]->is_pressed());
  // The section toggles move the inner pager; the guide's calls press them.
  tap(tab->_pull_toggle);
  seconds(0.6);
  EXPECT_EQ(tab->_tab_container->get_current_tab(), 2);
  auto task = tab->focus_coin_tab_async();
  // The task is finished as soon as the call returns; it does not wait for the scroll, hence the
  // separate wait before the tab index is read.
  EXPECT_TRUE(task.done());
  seconds(0.6);
  EXPECT_EQ(tab->_tab_container->get_current_tab(), 1);
  EXPECT_TRUE(tab->_coin_toggle->is_pressed());
  auto back = tab->focus_ticket_tab_async();
  seconds(0.6);
  EXPECT_EQ(tab->_tab_container->get_current_tab(), 0);
  // The bar's button leads back to the games.
  tap(home->_tab_buttons[0]);
  seconds(0.6);
  EXPECT_EQ(home->_tab_container->get_current_tab(), 0);
}

TEST_F(ShopTabTest, FifthTicketVideoMakesTicketsUnlimited) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  for (int i = 0; i < 5; ++i) {
    ASSERT_FALSE(tab->_ticket.video_claim.button->is_disabled()) << i;
    // Emitted directly because the pager still shows the games tab, where a tap could not reach
    // this button. The assertion above it makes sure the claim is really open, as the signal alone
    // would not.
    tab->_ticket.video_claim.button->pressed.emit();
    seconds(1.3);  // the video verifies after a second
    ASSERT_EQ(tickets->count, i + 1);
    // The cooldown is 600 seconds, so 601 puts the clock just past it. The render then lets the
    // button pick up the new time; without it the next round would find the claim still disabled.
    engine::OS::get().clock().advance(601);
    tab->render();
  }
  // The store holds five tickets here, yet the label replaces the count with the infinity sign and
  // keeps the capacity.
  EXPECT_EQ(tab->_ticket.count_label->get_text(), "∞/5");
  EXPECT_EQ(tab->_ticket.video_claim.button->get_text(), "∞");
  EXPECT_TRUE(tab->_ticket.video_claim.button->is_disabled());
  EXPECT_EQ(tab->_reminder_label->get_text(), ":UNLIMITED_ACTIVATED");
  // Unlimited tickets do not pay for coins: the exchange needs a stored ticket.
  tickets->consume(tickets->count);
  tab->render();
  EXPECT_TRUE(tab->_coin_exchange.button->is_disabled());
  // The signal goes through although the button is disabled, so this tests the handler's own check
  // of the balance and not just the button state.
  tab->_coin_exchange.button->pressed.emit();
  EXPECT_TRUE(toasted(":INSUFFICIENT_TICKETS"));
  EXPECT_EQ(coins->count, 0);
}

TEST_F(ShopTabTest, FreeClaimCountsDownToTheNextUtcMidnight) {
  // Starting exactly at midnight leaves a whole day of 86400 seconds, so the first tick reads
  // 86399, which is 23:59:59.
  ShopTab* tab = open(utc(2024, 3, 10, 0, 0, 0));
  ASSERT_NE(tab, nullptr);
  show_section(1);
  engine::Button* claim = tab->_coin.free_claim.button;
  tap(claim);
  EXPECT_EQ(coins->count, 1);
  EXPECT_TRUE(toasted(":ACQUIRE_SUCCESS"));
  EXPECT_TRUE(claim->is_disabled());
  EXPECT_FALSE(tab->_coin.free_claim.badge->is_visible());
  // The old text stays until the first tick.
  EXPECT_EQ(claim->get_text(), ":ACQUIRE");
  seconds(1.05);
  EXPECT_EQ(claim->get_text(), "23:59:59");
  // Near the end of the day: the countdown runs out with the tab open.
  engine::OS::get().clock().set_time(double(utc(2024, 3, 10, 23, 59, 58)));
  // Rendering restarts the countdown from the moved clock, with two seconds left in the day.
  tab->render();
  seconds(1.05);
  EXPECT_EQ(claim->get_text(), "00:00:01");  // 0.98 s left, rounded up
  // The clock passes midnight but nothing renders the tab, so the button can only reopen through
  // the countdown running out by itself.
  engine::OS::get().clock().set_time(double(utc(2024, 3, 11, 0, 0, 1)));
  seconds(2.1);
  EXPECT_EQ(claim->get_text(), ":ACQUIRE");
  EXPECT_FALSE(claim->is_disabled());
  EXPECT_FALSE(tab->get_countdown().is_running());
  // A countdown that runs out at capacity ends on ":FULL" instead.
  coins->count = coins->capacity - 1;
  tap(claim);
  EXPECT_EQ(coins->count, coins->capacity);
  engine::OS::get().clock().set_time(double(utc(2024, 3, 11, 23, 59, 59)));
  // Only one second is left at this render. The clock then moves into the next day, where the
  // claim would be open again if the store had room.
  tab->render();
  engine::OS::get().clock().set_time(double(utc(2024, 3, 12, 0, 0, 1)));
  seconds(1.1);
  EXPECT_EQ(claim->get_text(), ":FULL");
}

TEST_F(ShopTabTest, VideoClaimShowsItsCooldownASecondAfterTheGrant) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  show_section(2);
  engine::Button* claim = tab->_pull.video_claim.button;
  tap(claim);
  // Long enough for the video to verify after one second and the pull to be granted, but too short
  // for the first countdown tick.
  seconds(1.3);
  ASSERT_EQ(pulls->count, 1);
  EXPECT_TRUE(toasted(":ACQUIRE_SUCCESS"));
  EXPECT_TRUE(claim->is_disabled());
  seconds(1.05);
  // Ten minutes less one tick: 599 seconds is 9 × 60 + 59.
  EXPECT_EQ(claim->get_text(), "09:59");
}

TEST_F(ShopTabTest, FullStoresReadFullAndTheExpansionStaysAvailable) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  show_section(1);
  // These are the starting capacities, 5 tickets and 1000 coins. Each exchange reads full because
  // of the store it pays into, even though the other store could cover its price.
  set_counts(tab, 5, 1000, 0);
  for (engine::Button* b : {tab->_coin.free_claim.button, tab->_coin.video_claim.button,
                            tab->_coin_exchange.button, tab->_ticket.free_claim.button,
                            tab->_ticket.video_claim.button, tab->_ticket_exchange.button}) {
    EXPECT_EQ(b->get_text(), ":FULL") << b->get_path();
    EXPECT_TRUE(b->is_disabled()) << b->get_path();
  }
  EXPECT_FALSE(tab->_ticket_exchange.button_icon->is_visible());
  EXPECT_FALSE(tab->_coin_exchange.button_icon->is_visible());
  EXPECT_FALSE(tab->_coin_expand.button->is_disabled());
  EXPECT_FALSE(tab->_ticket_expand.button->is_disabled());
  // With both coin claims closed by the full store, the section has nothing to collect and its
  // badge goes.
  EXPECT_FALSE(tab->_coin_toggle_badge->is_visible());
  // The expansion takes 100 coins and opens the claims again.
  tap(tab->_coin_expand.button);
  EXPECT_EQ(coins->capacity, 1100);
  EXPECT_EQ(coins->count, 900);
  EXPECT_TRUE(toasted(":EXPAND_SUCCESS"));
  // No render() is called after the tap, so the tab must have followed the store change itself:
  // 1000 - 100 coins against 1000 + 100 capacity.
  EXPECT_EQ(tab->_coin.free_claim.button->get_text(), ":ACQUIRE");
  EXPECT_EQ(tab->_coin.count_label->get_text(), "900/1100");
}

TEST_F(ShopTabTest, UnaffordableButtonsAreDisabled) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  struct Case {
    int64_t coins;
    bool ticket_exchange, ticket_expand, coin_expand, buy0, buy1, buy2;  // enabled
  };
  // The rows sit on or between the prices 50, 100, 120, 550 and 1000. An exact balance is enough,
  // as 50, 120 and 1000 show, while 999 is one coin short of the ten-pull pack. Tickets stay at 0
  // so that a full ticket store cannot disable the exchange.
  for (const Case& c : {Case{0, false, false, false, false, false, false},
                        Case{50, true, false, false, false, false, false},
                        Case{120, true, true, true, true, false, false},
                        Case{999, true, true, true, true, true, false},
                        Case{1000, true, true, true, true, true, true}}) {
    set_counts(tab, 0, c.coins, 0);
    EXPECT_EQ(!tab->_ticket_exchange.button->is_disabled(), c.ticket_exchange) << c.coins;
    EXPECT_EQ(!tab->_ticket_expand.button->is_disabled(), c.ticket_expand) << c.coins;
    EXPECT_EQ(!tab->_coin_expand.button->is_disabled(), c.coin_expand) << c.coins;
    EXPECT_EQ(!tab->_pull_buys[0].button->is_disabled(), c.buy0) << c.coins;
    EXPECT_EQ(!tab->_pull_buys[1].button->is_disabled(), c.buy1) << c.coins;
    EXPECT_EQ(!tab->_pull_buys[2].button->is_disabled(), c.buy2) << c.coins;
  }
  EXPECT_TRUE(tab->_coin_exchange.button->is_disabled());  // no ticket
}

TEST_F(ShopTabTest, ExchangesAndPurchasesMoveTheStores) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  // The steps share one balance, so their order matters: 700 - 50 + 25 - 550 - 100 leaves 25
  // coins. Nine pulls start just under the badge threshold of ten.
  set_counts(tab, 1, 700, 9);
  show_section(0);
  tap(tab->_ticket_exchange.button);  // 50 coins for a ticket
  EXPECT_EQ(coins->count, 650);
  EXPECT_EQ(tickets->count, 2);
  show_section(1);
  tap(tab->_coin_exchange.button);  // a ticket for 25 coins
  EXPECT_EQ(tickets->count, 1);
  EXPECT_EQ(coins->count, 675);
  show_section(2);
  tap(tab->_pull_buys[1].button);  // 550 coins for 5 pulls
  EXPECT_EQ(coins->count, 125);
  EXPECT_EQ(pulls->count, 14);
  EXPECT_TRUE(toasted(":EXCHANGE_SUCCESS"));
  // Ten pulls or more: the card-pull button's badge and the pull toggle's.
  EXPECT_TRUE(tab->_card_pull_badge->is_visible());
  EXPECT_TRUE(tab->_pull_toggle_badge->is_visible());
  show_section(0);
  tap(tab->_ticket_expand.button);
  EXPECT_EQ(tickets->capacity, 6);
  EXPECT_EQ(coins->count, 25);
  // A spend the balance no longer covers (pressed before the render caught up) is refused.
  tab->_pull_buys[0].button->pressed.emit();
  EXPECT_TRUE(toasted(":INSUFFICIENT_COINS"));
  EXPECT_EQ(coins->count, 25);
  EXPECT_EQ(pulls->count, 14);
}

TEST_F(ShopTabTest, AFullReceivingStoreTakesNoPrice) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  show_section(2);
  // All three stores are full, so every price could be paid and only the check on the receiving
  // store can stop a trade.
  set_counts(tab, 5, 1000, pulls->capacity);
  // The pull section never shows a full state, so its buttons stay open.
  EXPECT_FALSE(tab->_pull_buys[0].button->is_disabled());
  EXPECT_EQ(tab->_pull.free_claim.button->get_text(), ":ACQUIRE");
  tap(tab->_pull_buys[0].button);
  EXPECT_TRUE(toasted(":FULL"));
  EXPECT_EQ(coins->count, 1000);
  EXPECT_EQ(pulls->count, pulls->capacity);
  // The exchanges check their receiving store too.
  tab->_ticket_exchange.button->pressed.emit();
  tab->_coin_exchange.button->pressed.emit();
  EXPECT_EQ(coins->count, 1000);
  EXPECT_EQ(tickets->count, 5);
}

TEST_F(ShopTabTest, LocaleChangeRendersTheReminderAgain) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  const std::string english = tab->_reminder_label->get_text();
  // Five is the number of ticket videos still to watch in a fresh store before tickets become
  // unlimited.
  EXPECT_NE(english.find("5"), std::string::npos) << english;
  engine::Setting* locale = AppSettingsManager::instance()->get_setting("language", "locale");
  ASSERT_NE(locale, nullptr);
  // The locale is changed through the app setting and the tab is not rendered by hand, so the new
  // text shows that the change reaches the label by itself.
  ASSERT_TRUE(locale->set_value(engine::Variant(std::string("zh_CN"))));
  frames(2);
  const std::string chinese = tab->_reminder_label->get_text();
  EXPECT_NE(chinese, english);
  // tr() runs after the switch, so the expected text is built from the Chinese strings as well.
  EXPECT_EQ(chinese,
            engine::tr(":UNLIMITED_REMAINDER_1") + "5" + engine::tr(":UNLIMITED_REMAINDER_2"));
  // TearDown above resets the translation server but not this setting, so it is put back here.
  locale->set_value(engine::Variant(std::string("en")));
}

TEST_F(ShopTabTest, LeavingTheTreeDropsTheConnections) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  // Once the navigation has settled, `home` and `tab` both dangle. Only the stores, which outlive
  // the page, may be used below.
  home->navigate_relative("g_2048");
  ASSERT_TRUE(settle());
  // The home page is gone; a store change reaches no freed tab.
  coins->acquire(5);
  frames(2);
  EXPECT_EQ(coins->count, 5);
}

TEST_F(ShopTabTest, PaletteTintsTogglesContainersAndIcons) {
  ShopTab* tab = open();
  ASSERT_NE(tab, nullptr);
  PaletteManager* pm = PaletteManager::instance();
  engine::Ref<Palette> palette = pm->find_palette(":PALETTE_PAPER");
  ASSERT_TRUE(palette);
  pm->apply_palette(palette);
  frames(2);
  // A style that is missing or not flat gives transparent black, so the colour comparison fails
  // with a readable message where a null pointer would crash the run.
  auto fill_of = [](engine::Control* c, const char* style) {
    auto* box = dynamic_cast<engine::StyleBoxFlat*>(c->get_theme_stylebox(style));
    return box ? box->get_bg_color() : engine::Color(0, 0, 0, 0);
  };
  for (engine::Button* t : tab->get_toggles()) {
    EXPECT_EQ(fill_of(t, "normal"), palette->color_3) << t->get_name();
    EXPECT_EQ(fill_of(t, "pressed"), palette->color_4) << t->get_name();
  }
  EXPECT_EQ(fill_of(tab->_ticket.free_claim.row, "panel"), palette->color_4);
  // An icon takes the colour of the currency that pays, not of what is bought: color_2 for coins,
  // color_1 for tickets. The ticket expansion is paid in coins, so it gets color_2 too.
  EXPECT_EQ(tab->_ticket_exchange.button_icon->get_self_modulate(), palette->color_2);  // coins
  EXPECT_EQ(tab->_coin_exchange.button_icon->get_self_modulate(),
            palette->color_1);  // pays a ticket
  EXPECT_EQ(tab->_ticket_expand.button_icon->get_self_modulate(), palette->color_2);
  EXPECT_EQ(tab->_reminder_label->get_theme_color("font_color"), palette->icon_color);
}

}  // namespace
}  // namespace app::home_test
