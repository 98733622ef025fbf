// A second start of the app's economy and skin services, on the shipped data, restores every
// count, allowance, card, chest opening, unlock and choice.
#include <gtest/gtest.h>

#include <map>

#include "economy_fixture.h"
#include "engine/core/log.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/daily_chest_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/skins/skin_manager.h"
#include "global/services/skins/skin_selection_manager.h"
#include "global/services/tcg/tcg_manager.h"

namespace app::testing {
namespace {

using engine::Ref;

// Holds the services of one start. Each call to start adds a full new set and points these members
// at it; remove_all must come first, or two sets would share the tree.
class RestartTest : public EconomyTest {
 protected:
  // In the order the app creates them.
  void start() {
    add<GameInfoManager>();
    coins = add<CoinManager>();
    tickets = add<TicketManager>();
    auto t = std::make_unique<TcgManager>();
    // Set before the node joins the tree. A fixed seed makes the cards drawn repeatable from run
    // to run.
    t->set_seed(2024);
    tcg = add(std::move(t));
    chest = add<DailyChestManager>();
    skins = add<SkinManager>();
    selection = add<SkinSelectionManager>();
  }
  static int ad_now(AcquirableManager* store) {
    auto task = store->acquire_ad_async();
    return task.done() ? task.result() : -1;
  }

  CoinManager* coins = nullptr;
  TicketManager* tickets = nullptr;
  TcgManager* tcg = nullptr;
  DailyChestManager* chest = nullptr;
  SkinManager* skins = nullptr;
  SkinSelectionManager* selection = nullptr;
};

TEST_F(RestartTest, SecondStartRestoresEverything) {
  engine::OS::get().clock().set_utc_offset_minutes(8 * 60);
  set_now(utc(2024, 3, 10, 9, 0, 0));
  start();

  // The wallet.
  ASSERT_TRUE([&] {
    // The first opening pays 100 coins and 5 tickets, which are the amounts the later sums build
    // on.
    auto t = chest->acquire_async();
    return t.done() && t.result();
  }());
  EXPECT_EQ(coins->acquire_free(), 1);
  EXPECT_EQ(ad_now(coins), 1);
  coins->expand_capacity(100);
  // Makes room, as the chest filled the ticket store: 5 - 2 = 3, and the free grant then brings it
  // to 4.
  tickets->consume(2);
  EXPECT_EQ(tickets->acquire_free(), 1);
  for (int i = 0; i < 5; ++i) {
    // The five videos play at 9:10 to 9:50, ten minutes apart to satisfy the cooldown. Each round
    // spends one ticket and earns one, so the count stays at 4.
    set_now(utc(2024, 3, 10, 9, 0, 0) + 600 * (i + 1));
    tickets->consume(1);
    ASSERT_EQ(ad_now(tickets), 1) << i;
  }
  EXPECT_TRUE(tickets->is_unlimited());
  tcg->acquire(25);
  EXPECT_EQ(tcg->acquire_free(), 1);
  // Each draw yields ten cards and costs ten pulls, so the two draws leave 25 + 1 - 20 = 6.
  ASSERT_EQ(tcg->draw_cards(1).size(), 10u);
  ASSERT_EQ(tcg->draw_cards(1).size(), 10u);

  // The skins: a bought shipped skin, its choice, and a card skin choice when a card is owned.
  Ref<ASkin> bought;
  // Takes the first skin that can be unlocked and is still locked, so the test depends on no
  // particular skin being shipped.
  for (const auto& key : skins->keys())
    for (const auto& s : skins->get_skins_by_type(key))
      if (!bought && s->can_unlock && !s->is_unlocked) bought = s;
  ASSERT_NE(bought, nullptr) << "no lockable skin ships";
  skins->unlock_skin(bought);
  selection->set_skin(bought->get_key(), bought->category, bought);
  Ref<ASkin> card_choice;
  // Whether a card skin is unlocked depends on the cards drawn, so this choice may stay empty and
  // is checked only when it was made.
  for (const auto& s : skins->get_skins_by_type(tcg->get_game_name()))
    if (!card_choice && s->is_unlocked) card_choice = s;
  if (card_choice) selection->set_skin(card_choice->get_key(), "", card_choice);

  // Plain copies of the five saved numbers. They must be taken before remove_all frees the stores
  // they come from.
  struct Wallet {
    int64_t count, capacity, last_free, last_ad, available;
    bool operator==(const Wallet&) const = default;
  };
  auto wallet = [](AcquirableManager* s) {
    return Wallet{s->count, s->capacity, s->last_free, s->last_ad, s->available_ad_count};
  };
  const Wallet c0 = wallet(coins), t0 = wallet(tickets), p0 = wallet(tcg);
  std::map<int64_t, int64_t> owned;
  for (const auto& card : tcg->get_cards()) owned[card->id] = tcg->get_acquired_count(card->id);
  const int64_t opened = chest->last_acquired;
  // The second start builds its own skins, so the skin is found again by key, category and name
  // and not by the old reference.
  const std::string bought_key = bought->get_key(), bought_name = bought->get_skin_name();
  const std::string bought_category = bought->category;

  remove_all();
  // 15:00 UTC is 23:00 at UTC+8, still the 10th by both calendars. No daily renewal is due, so
  // every value must come back unchanged.
  set_now(utc(2024, 3, 10, 15, 0, 0));  // the same UTC and local date
  engine::LogCapture log;
  start();
  EXPECT_TRUE(wallet(coins) == c0);
  EXPECT_TRUE(wallet(tickets) == t0);
  EXPECT_TRUE(wallet(tcg) == p0);
  // 100 from the chest, 1 free and 1 from the video.
  EXPECT_EQ(coins->count, 100 + 1 + 1);
  EXPECT_EQ(coins->capacity, 1100);
  EXPECT_TRUE(tickets->is_unlimited());
  EXPECT_EQ(tcg->count, 25 + 1 - 20);
  for (const auto& [id, n] : owned) EXPECT_EQ(tcg->get_acquired_count(id), n) << id;
  EXPECT_EQ(chest->last_acquired, opened);
  EXPECT_TRUE(chest->has_acquired());
  // The spent free grant is remembered as well; a restart must not hand out a second one on the
  // same date.
  EXPECT_EQ(coins->acquire_free(), 0);
  Ref<ASkin> again = skins->get_skin(bought_key, bought_category, bought_name);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->is_unlocked);
  // Compares references: the selection must return the very object that the skin service holds,
  // not a copy of it.
  EXPECT_EQ(selection->get_skin(bought_key, bought_category), again);
  if (card_choice) {
    ASSERT_NE(selection->get_skin(card_choice->get_key(), ""), nullptr);
    EXPECT_EQ(selection->get_skin(card_choice->get_key(), "")->get_skin_name(),
              card_choice->get_skin_name());
  }
  // Other services may log errors here; only lines about the acquirables file fail the test.
  for (const std::string& line : log.errors())
    EXPECT_EQ(line.find("acquirables"), std::string::npos) << line;

  // A start on the next UTC date renews the ticket videos and ends the unlimited tickets.
  remove_all();
  set_now(utc(2024, 3, 11, 0, 30, 0));
  start();
  // No refresh is called by the test, so the renewal happens while the store starts. It touches
  // the allowance only, and the 4 tickets held stay.
  EXPECT_FALSE(tickets->is_unlimited());
  EXPECT_EQ(tickets->available_ad_count, 5);
  EXPECT_EQ(tickets->count, t0.count);
}

}  // namespace
}  // namespace app::testing
