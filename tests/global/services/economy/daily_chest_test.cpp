// The daily chest: one opening per local calendar date for one rewarded video, each store
// refusing its part when full.
#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/daily_chest_manager.h"
#include "global/services/acquirables/ticket_manager.h"

namespace app::testing {
namespace {

// Runs the chest beside the two stores it pays into. The tree owns all three, so after remove_all
// the pointers are stale until start sets them again.
class DailyChestTest : public EconomyTest {
 protected:
  void start() {
    coins = add<CoinManager>();
    tickets = add<TicketManager>();
    chest = add<DailyChestManager>();
  }
  // Returns false both for a refused opening and for an unfinished task; the check on done is what
  // tells the two apart in the test output.
  static bool open(DailyChestManager* chest) {
    auto task = chest->acquire_async();
    EXPECT_TRUE(task.done());
    return task.done() && task.result();
  }
  std::string path() const { return user_file("daily_chests.cfg"); }

  CoinManager* coins = nullptr;
  TicketManager* tickets = nullptr;
  DailyChestManager* chest = nullptr;
};

TEST_F(DailyChestTest, OncePerLocalDateAcrossLocalMidnightAtUtcPlus8) {
  engine::OS::get().clock().set_utc_offset_minutes(8 * 60);
  set_now(utc(2024, 3, 10, 15, 0, 0));  // 23:00 on the 10th, local
  start();
  EXPECT_FALSE(engine::file_exists(path()));  // first written at the first opening
  ASSERT_TRUE(chest->can_acquire());
  EXPECT_TRUE(open(chest));
  EXPECT_EQ(fake_video().calls, 1);
  EXPECT_EQ(coins->count, 100);
  EXPECT_EQ(tickets->count, 5);
  EXPECT_TRUE(chest->has_acquired());

  // Stored as the local date's midnight read as UTC.
  engine::ConfigFile cfg;
  ASSERT_EQ(cfg.load(path()), engine::Error::kOk);
  // The local date is the 10th, so the value is 00:00 UTC of the 10th, not the instant of local
  // midnight, which would be 16:00 UTC on the 9th.
  EXPECT_EQ(cfg.get_value("chest", "last_acquired"), engine::Variant(utc(2024, 3, 10)));

  set_now(utc(2024, 3, 10, 15, 59, 59));  // 23:59:59 local
  // Empties the ticket store, which the first opening filled to its capacity of 5. Both stores now
  // have room, so the refusal can only come from the date.
  tickets->consume(5);
  EXPECT_FALSE(chest->can_acquire());
  EXPECT_FALSE(open(chest));
  EXPECT_EQ(fake_video().calls, 1);

  set_now(utc(2024, 3, 10, 16, 0, 0));  // local midnight; still the 10th in UTC
  EXPECT_FALSE(chest->has_acquired());
  EXPECT_TRUE(open(chest));
  EXPECT_EQ(coins->count, 200);
  ASSERT_EQ(cfg.load(path()), engine::Error::kOk);
  EXPECT_EQ(cfg.get_value("chest", "last_acquired"), engine::Variant(utc(2024, 3, 11)));
  // The stores' own daily allowances still follow the UTC date.
  EXPECT_EQ(coins->acquire_free(), 1);
  // 20:00 UTC is 04:00 on the 11th by local time. The free coin was taken at 16:00 UTC on the same
  // UTC date, so it is refused although the chest has already moved to a new day.
  set_now(utc(2024, 3, 10, 20, 0, 0));
  EXPECT_EQ(coins->acquire_free(), 0);

  // The next start reads the date back.
  remove_all();
  start();
  // It is still the 11th by local time, so the date read from the file counts as today's opening.
  EXPECT_TRUE(chest->has_acquired());
  EXPECT_EQ(chest->last_acquired, utc(2024, 3, 11));
}

TEST_F(DailyChestTest, FullStoresRefuseTheirParts) {
  start();
  struct Case {
    const char* what;
    bool coins_full, tickets_full;
    bool opens;
    int64_t coins_gained, tickets_gained;
  };
  // One full store does not block the chest: it opens and pays only the other part. Only when both
  // are full is it refused, and then no video is played and the day is not used up.
  const Case cases[] = {
      {"both full", true, true, false, 0, 0},
      {"coins full", true, false, true, 0, 5},
      {"tickets full", false, true, true, 100, 0},
      {"room for both", false, false, true, 100, 5},
  };
  for (const Case& c : cases) {
    // Clears the opening left by the previous case, as otherwise the date would refuse each case
    // after the first that opens.
    chest->last_acquired = 0;
    coins->count = c.coins_full ? coins->capacity : 0;
    tickets->count = c.tickets_full ? tickets->capacity : 0;
    // A full store starts at its capacity, so gains are measured against these values: coins at
    // 1000 that stay at 1000 gained 0.
    const int64_t c0 = coins->count, t0 = tickets->count;
    const int calls = fake_video().calls;
    EXPECT_EQ(chest->can_acquire(), c.opens) << c.what;
    EXPECT_EQ(open(chest), c.opens) << c.what;
    EXPECT_EQ(fake_video().calls, calls + (c.opens ? 1 : 0)) << c.what;
    EXPECT_EQ(coins->count - c0, c.coins_gained) << c.what;
    EXPECT_EQ(tickets->count - t0, c.tickets_gained) << c.what;
    EXPECT_EQ(chest->has_acquired(), c.opens) << c.what;  // a partial grant counts as opened
  }
}

TEST_F(DailyChestTest, UnverifiedVideoOpensNothing) {
  start();
  fake_video().verdict = false;
  EXPECT_FALSE(open(chest));
  EXPECT_EQ(coins->count, 0);
  EXPECT_FALSE(chest->has_acquired());
  EXPECT_TRUE(chest->can_acquire());
  // The file is first written by a successful opening, so its absence shows that the failed one
  // stored nothing.
  EXPECT_FALSE(engine::file_exists(path()));
}

TEST_F(DailyChestTest, UnreadableFileIsLogged) {
  // The header is not closed, so parsing fails and the chest starts as never opened.
  write(path(), "[chest\nlast_acquired=");
  engine::LogCapture log;
  start();
  EXPECT_TRUE(log.contains("Failed to load daily chests:"));
  EXPECT_TRUE(log.contains("moved to user://daily_chests.cfg.bad"));
  EXPECT_EQ(read(path() + ".bad"), "[chest\nlast_acquired=");
  EXPECT_EQ(chest->last_acquired, 0);
  EXPECT_TRUE(chest->can_acquire());
}

TEST_F(DailyChestTest, AnOpeningAfterTodayReadsAsToday) {
  engine::OS::get().clock().set_utc_offset_minutes(8 * 60);
  set_now(utc(2024, 3, 10, 15, 0, 0));  // the 10th, 23:00 local
  write(path(), "[chest]\nlast_acquired=" + std::to_string(utc(4024, 3, 10)) + "\n");
  engine::LogCapture log;
  start();
  // The year 4024 is cut back to the current local date. Today then counts as opened, but the
  // chest is available again at the next local midnight, one hour later, and not two thousand
  // years on.
  EXPECT_EQ(chest->last_acquired, utc(2024, 3, 10));
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_FALSE(chest->can_acquire());
  set_now(utc(2024, 3, 10, 16, 0, 0));  // local midnight: a new date
  EXPECT_TRUE(chest->can_acquire());
}

}  // namespace
}  // namespace app::testing
