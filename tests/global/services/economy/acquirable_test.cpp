// The coin, ticket and pull stores: capacities, daily grants on UTC dates, rewarded videos and
// their limits, and acquirables.cfg (plain, encrypted, tampered, unreadable).
#include <gtest/gtest.h>

#include "economy_fixture.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/paths.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/app_settings_manager.h"
#include "global/services/tcg/tcg_manager.h"

namespace app::testing {
namespace {

using engine::ConfigFile;
using engine::Error;

// The tree owns the three stores and the pointers here only watch them. A test that calls stop_all
// and then start_all gets a second start on the same user folder, which is how the save and load
// cases work.
class AcquirableTest : public EconomyTest {
 protected:
  // The three stores, as the app creates them.
  void start_all() {
    coins = add<CoinManager>();
    tickets = add<TicketManager>();
    pulls = add<TcgManager>();
  }
  // Frees every service in the tree, then clears the pointers, since they would otherwise still
  // point at freed stores. Call start_all before using them again.
  void stop_all() {
    remove_all();
    coins = nullptr;
    tickets = nullptr;
    pulls = nullptr;
  }
  // Plays one rewarded grant that completes at once; its result.
  static int ad_now(AcquirableManager* store) {
    // With `hold` off the scripted video answers without suspending, so the grant is finished when
    // the call returns. The -1 stands for an unfinished task; it matches neither a grant (1) nor a
    // refusal (0), so the caller's check fails too.
    auto task = store->acquire_ad_async();
    EXPECT_TRUE(task.done());
    return task.done() ? task.result() : -1;
  }
  std::string path() const { return user_file("acquirables.cfg"); }

  CoinManager* coins = nullptr;
  TicketManager* tickets = nullptr;
  TcgManager* pulls = nullptr;
};

TEST_F(AcquirableTest, CapacitiesAndAmountChecks) {
  start_all();
  EXPECT_EQ(tickets->capacity, 5);
  EXPECT_EQ(coins->capacity, 1000);
  EXPECT_EQ(pulls->capacity, 999);

  struct Case {
    const char* what;
    int64_t count;
    bool acquire;  // else consume
    int64_t amount;
    bool ok;
    int64_t after;
  };
  // Capacity is 5 throughout. A grant is judged by the count before it, not by the sum: 4 + 3 ends
  // at 7 and is allowed, while 5 + 1 is refused because the store is already full.
  const Case cases[] = {
      {"below capacity, may end above it", 4, true, 3, true, 7},
      {"at capacity", 5, true, 1, false, 5},
      {"above capacity", 7, true, 1, false, 7},
      {"zero grant", 2, true, 0, false, 2},
      {"negative grant", 2, true, -3, false, 2},
      {"spend all", 3, false, 3, true, 0},
      {"spend zero", 3, false, 0, true, 3},
      {"spend more than held", 3, false, 4, false, 3},
      {"negative spend", 3, false, -2, false, 3},
  };
  for (const Case& c : cases) {
    // The count is set before the listener connects, so `updates` holds only what the acquire or
    // consume call itself announces.
    tickets->count = c.count;
    int updates = 0;
    const uint64_t id = tickets->updated.connect([&] { ++updates; });
    const bool ok = c.acquire ? tickets->acquire(c.amount) : tickets->consume(c.amount);
    // The listener holds a reference to this round's `updates`. Left connected, it would write to
    // a dead variable in the next round.
    tickets->updated.disconnect(id);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(tickets->count, c.after) << c.what;
    // Spending zero counts as a success and announces once as well, although the count stays at 3.
    EXPECT_EQ(updates, c.ok ? 1 : 0) << c.what;  // saved (and announced) only on a change
  }

  // The shop's coin expansion: +100 capacity; 0 or less is refused with a log line.
  coins->expand_capacity(100);
  EXPECT_EQ(coins->capacity, 1100);
  // Capture starts after the valid expansion, so the two errors counted below belong to the calls
  // with 0 and -5.
  engine::LogCapture log;
  coins->expand_capacity(0);
  coins->expand_capacity(-5);
  EXPECT_EQ(coins->capacity, 1100);
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.contains("Amount must be positive"));

  // The store is still running here: reading 1100 from the file shows that an expansion is saved
  // at once and does not wait for shutdown.
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(path()), Error::kOk);  // plain in a debug build
  EXPECT_EQ(cfg.get_value("coin", "capacity"), engine::Variant(1100));
}

TEST_F(AcquirableTest, FirstStartWritesEverySectionWithItsEntries) {
  start_all();
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(path()), Error::kOk);
  for (const char* kind : {"coin", "ticket", "tcg"}) {
    // Whole lists are compared, so the order of the entries is checked along with their names. No
    // grant or spend has happened yet, which means that starting alone writes the defaults.
    EXPECT_EQ(cfg.get_section_keys(kind),
              (std::vector<std::string>{"count", "capacity", "last_free", "last_ad",
                                        "available_ad_count"}))
        << kind;
    EXPECT_EQ(cfg.get_value(kind, "count"), engine::Variant(0)) << kind;
    EXPECT_EQ(cfg.get_value(kind, "available_ad_count"), engine::Variant(5)) << kind;
  }
  EXPECT_EQ(cfg.get_value("ticket", "capacity"), engine::Variant(5));
  EXPECT_EQ(cfg.get_value("coin", "capacity"), engine::Variant(1000));
  EXPECT_EQ(cfg.get_value("tcg", "capacity"), engine::Variant(999));
}

TEST_F(AcquirableTest, DebugInitCountOnlyInDebugBuildsWithDebugMode) {
  auto store = std::make_unique<CoinManager>();
  // Both debug fields are set before the store joins the tree, because the starting count is
  // already settled when add returns.
  store->debug_mode = true;
  store->debug_init_count = 500;
  coins = add(std::move(store));
  EXPECT_EQ(coins->count, 500);
  stop_all();
  // Without this the second store would meet the file of the first one, and a count of 0 would no
  // longer show that debug_init_count was ignored.
  engine::remove_path(path());

  set_release(true);
  // A release store needs a key to use its file. With one set, the 0 below comes from the build
  // flag and not from a store that cannot save.
  set_key("k");
  store = std::make_unique<CoinManager>();
  store->debug_mode = true;
  store->debug_init_count = 500;
  coins = add(std::move(store));
  EXPECT_EQ(coins->count, 0);
}

TEST_F(AcquirableTest, FreeGrantOncePerUtcDate) {
  engine::OS::get().clock().set_utc_offset_minutes(8 * 60);  // local dates must not matter
  start_all();
  // 10:00 UTC is 18:00 on the 10th at UTC+8, so the first grant falls on the same date by both
  // calendars.
  set_now(utc(2024, 3, 10, 10, 0, 0));
  EXPECT_TRUE(tickets->can_acquire_free());
  EXPECT_EQ(tickets->acquire_free(), 1);
  EXPECT_EQ(tickets->count, 1);
  EXPECT_EQ(tickets->last_free, utc(2024, 3, 10, 10, 0, 0));
  EXPECT_EQ(tickets->acquire_free(), 0);
  EXPECT_FALSE(tickets->can_acquire_free());
  EXPECT_EQ(tickets->count, 1);

  set_now(utc(2024, 3, 10, 23, 0, 0));
  // The cooldown runs to the next UTC midnight, one hour away. At UTC+8 it is already 07:00 on the
  // 11th, so a rule based on local dates would give 0 here.
  EXPECT_EQ(tickets->get_free_cooldown(), 3600);
  // Local midnight (16:00 UTC at UTC+8) has passed, the UTC date has not changed.
  set_now(utc(2024, 3, 10, 23, 59, 59));
  EXPECT_EQ(tickets->get_free_cooldown(), 1);
  EXPECT_EQ(tickets->acquire_free(), 0);

  // Only 14 hours have passed since the first grant: what counts is the change of UTC date, not a
  // span of 24 hours.
  set_now(utc(2024, 3, 11, 0, 0, 0));
  EXPECT_EQ(tickets->get_free_cooldown(), 0);
  EXPECT_EQ(tickets->acquire_free(), 1);
  EXPECT_EQ(tickets->count, 2);

  // A full store refuses the free grant without stamping it.
  set_now(utc(2024, 3, 12, 8, 0, 0));
  tickets->count = tickets->capacity;
  EXPECT_FALSE(tickets->can_acquire_free());
  EXPECT_EQ(tickets->acquire_free(), 0);
  // The stamp still names the 11th, so a refusal by a full store does not use up the grant of the
  // 12th.
  EXPECT_EQ(tickets->last_free, utc(2024, 3, 11, 0, 0, 0));
}

TEST_F(AcquirableTest, FiveTicketVideosTenMinutesApartThenUnlimited) {
  start_all();
  const int64_t day = utc(2024, 3, 10, 10, 0, 0);
  for (int i = 0; i < 5; ++i) {
    // The videos play at 10:00, 10:10, 10:20, 10:30 and 10:40, each exactly when the 600 seconds
    // since the one before have run out.
    set_now(day + i * 600);
    ASSERT_TRUE(tickets->can_acquire_ad()) << i;
    EXPECT_EQ(ad_now(tickets), 1) << i;
    EXPECT_EQ(tickets->get_ad_cooldown(), 600) << i;
    tickets->consume(1);  // keep room below the capacity
    // After the fifth video the allowance is 0 and the tickets are unlimited, so the checks for a
    // running cooldown and for not being unlimited apply to the first four rounds only.
    if (i < 4) {
      // Five minutes later the cooldown holds: no video is played.
      set_now(day + i * 600 + 300);
      EXPECT_EQ(tickets->get_ad_cooldown(), 300);
      // An unchanged number of calls proves that the cooldown is checked before a video starts; a
      // result of 0 alone could also come from a failed video.
      const int calls = fake_video().calls;
      EXPECT_EQ(ad_now(tickets), 0);
      EXPECT_EQ(fake_video().calls, calls);
      EXPECT_FALSE(tickets->is_unlimited());
    }
  }
  EXPECT_EQ(fake_video().calls, 5);
  EXPECT_EQ(tickets->available_ad_count, 0);
  EXPECT_TRUE(tickets->is_unlimited());

  // The sixth video of the UTC day is refused, whatever the cooldown.
  set_now(day + 5 * 600 + 3600);
  // It is 11:50 and the last video was at 10:40, so the cooldown is 600 - 4200 = -3600. The
  // refusal below can therefore only come from the used-up allowance.
  EXPECT_LT(tickets->get_ad_cooldown(), 0);
  EXPECT_FALSE(tickets->can_acquire_ad());
  EXPECT_EQ(ad_now(tickets), 0);
  EXPECT_EQ(fake_video().calls, 5);

  // Unlimited: revives cost nothing, with any count, 0 included; consume still counts.
  tickets->count = 0;
  // While unlimited, this call succeeds without touching the count, even when asked for 3 with
  // none held. Plain consume ignores the unlimited state and still fails at 0.
  EXPECT_TRUE(tickets->consume_or_unlimited(1));
  EXPECT_TRUE(tickets->consume_or_unlimited(3));
  EXPECT_EQ(tickets->count, 0);
  EXPECT_FALSE(tickets->consume(1));
  tickets->count = 2;
  EXPECT_TRUE(tickets->consume(1));
  EXPECT_EQ(tickets->count, 1);

  // The same UTC date keeps it; the next date's refresh ends it.
  set_now(utc(2024, 3, 10, 23, 59, 0));
  EXPECT_FALSE(tickets->refresh_available_ad_count());
  EXPECT_TRUE(tickets->is_unlimited());
  set_now(utc(2024, 3, 11, 0, 0, 30));
  // The refresh returns true only when it renews something. Restoring the allowance to 5 is also
  // what ends the unlimited state, so the next two spends are paid from the one ticket left.
  EXPECT_TRUE(tickets->refresh_available_ad_count());
  EXPECT_EQ(tickets->available_ad_count, 5);
  EXPECT_FALSE(tickets->is_unlimited());
  EXPECT_FALSE(tickets->consume_or_unlimited(2));  // one ticket held
  EXPECT_TRUE(tickets->consume_or_unlimited(1));
  EXPECT_EQ(tickets->count, 0);
}

TEST_F(AcquirableTest, UnverifiedVideoAndFullStoreGiveNothing) {
  start_all();
  // The video is played, as the one call shows, but a failed verdict takes nothing from the
  // allowance and leaves last_ad at 0, so no cooldown starts and the player may try again.
  fake_video().verdict = false;
  EXPECT_EQ(ad_now(coins), 0);
  EXPECT_EQ(fake_video().calls, 1);
  EXPECT_EQ(coins->count, 0);
  EXPECT_EQ(coins->available_ad_count, 5);
  EXPECT_EQ(coins->last_ad, 0);

  fake_video().verdict = true;
  coins->count = coins->capacity;
  EXPECT_FALSE(coins->can_acquire_ad());
  EXPECT_EQ(ad_now(coins), 0);
  EXPECT_EQ(fake_video().calls, 1);  // refused before any video
}

TEST_F(AcquirableTest, TheAdServicePlaysTheVideoByDefault) {
  // Removes the scripted video that SetUp installed, so that the grant goes through the ad service
  // instead.
  set_reward_video({});
  start_all();
  {
    engine::LogCapture log;
    EXPECT_EQ(ad_now(coins), 0);  // no ad service: not verified
    EXPECT_TRUE(log.contains("No ad service"));
    EXPECT_EQ(coins->available_ad_count, 5);
  }
  // Without a network the ad service verifies after a second.
  add(std::make_unique<AppSettingsManager>(user_file("settings.cfg")));
  // The service joins after the stores and is still found by the next grant, so a store does not
  // need it to be present when it starts.
  add<AdManager>();
  auto task = coins->acquire_ad_async();
  EXPECT_FALSE(task.done());
  // The wait runs on tree time. The two steps add up to 1.1 seconds, which puts the one-second
  // mark between the two checks of the task.
  _tree.advance_seconds(0.5);
  EXPECT_FALSE(task.done());
  _tree.advance_seconds(0.6);
  ASSERT_TRUE(task.done());
  EXPECT_EQ(task.result(), 1);
  EXPECT_EQ(coins->count, 1);
  EXPECT_EQ(coins->available_ad_count, 4);
}

TEST_F(AcquirableTest, GuardsBeforeTheVideoGrantAfterIt) {
  start_all();
  fake_video().hold = true;
  // One below the capacity of 5: there is room when the video starts, and the single ticket
  // acquired during it fills the store.
  tickets->count = 4;
  auto task = tickets->acquire_ad_async();
  ASSERT_FALSE(task.done());
  // The store fills up while the video plays: the watched video still counts, nothing is added.
  tickets->acquire(1);
  // Emitting resumes the waiting video at once, inside this call, so the task can be checked on
  // the next line without advancing the tree.
  fake_video().release.emit(true);
  ASSERT_TRUE(task.done());
  EXPECT_EQ(task.result(), 0);
  EXPECT_EQ(tickets->count, 5);
  EXPECT_EQ(tickets->available_ad_count, 4);
  EXPECT_EQ(tickets->last_ad, utc(2024, 3, 10, 10, 0, 0));

  // A video verified later than it started stamps the time of the verdict.
  set_now(utc(2024, 3, 10, 12, 0, 0));
  auto coin_task = coins->acquire_ad_async();
  // Moves the clock without running the tree. The video starts at 12:00:00 and is verified at
  // 12:00:42, which tells the two possible stamps apart.
  advance(42);
  fake_video().release.emit(true);
  ASSERT_TRUE(coin_task.done());
  EXPECT_EQ(coin_task.result(), 1);
  EXPECT_EQ(coins->count, 1);
  EXPECT_EQ(coins->last_ad, utc(2024, 3, 10, 12, 0, 42));
}

TEST_F(AcquirableTest, CooldownRoundsToTheNearestSecond) {
  start_all();
  coins->last_ad = utc(2024, 3, 10, 10, 0, 0);
  struct Case {
    double after;
    int64_t cooldown;
  };
  // With 0.6 seconds gone, 599.4 remain and read as 599. At 599.5 the half second left reads as 0,
  // not 1, so a video is never held back by a fraction. After 660 seconds the result is -60: the
  // value is not cut off at zero.
  for (Case c : {Case{0.0, 600}, Case{0.4, 600}, Case{0.6, 599}, Case{599.5, 0}, Case{600, 0},
                 Case{660, -60}}) {
    // The clock is set directly because set_now takes whole seconds and would drop the fraction.
    engine::OS::get().clock().set_time(double(coins->last_ad) + c.after);
    EXPECT_EQ(coins->get_ad_cooldown(), c.cooldown) << c.after;
  }
}

TEST_F(AcquirableTest, ReleaseBuildEncryptsAndRestoresWithTheKey) {
  set_release(true);
  set_key("a-test-key");
  start_all();
  coins->acquire(250);
  tickets->acquire(3);
  stop_all();

  // Not readable as plain text, readable with the key.
  ConfigFile plain;
  // Two checks from the outside: the plain loader rejects the file, and not even an entry name can
  // be found in its bytes.
  EXPECT_NE(plain.load(path()), Error::kOk);
  EXPECT_EQ(read(path()).find("count"), std::string::npos);
  ConfigFile sealed;
  ASSERT_EQ(sealed.load_encrypted_pass(path(), "a-test-key"), Error::kOk);
  EXPECT_EQ(sealed.get_value("coin", "count"), engine::Variant(250));

  start_all();
  EXPECT_EQ(coins->count, 250);
  EXPECT_EQ(tickets->count, 3);
}

TEST_F(AcquirableTest, TamperedOrWrongKeyFileIsMovedAsideAndDefaultsApply) {
  struct Case {
    const char* what;
    bool flip_byte;
    const char* second_key;
  };
  for (const Case c : {Case{"one changed byte", true, "a-test-key"},
                       Case{"wrong password", false, "another-key"}}) {
    SCOPED_TRACE(c.what);
    // Both files of the previous round must go. A leftover .bad would push the next unreadable
    // file to another name, and the checks on .bad would then read the wrong one.
    engine::remove_path(path());
    engine::remove_path(path() + ".bad");
    set_release(true);
    set_key("a-test-key");
    start_all();
    coins->acquire(250);
    set_now(utc(2024, 3, 10, 11, 0, 0));
    // Gives the tickets a count, a used video and a stamp that all differ from the defaults, so
    // the checks after the failed load prove something.
    EXPECT_EQ(ad_now(tickets), 1);
    stop_all();

    std::string bytes = read(path());
    ASSERT_GT(bytes.size(), 40u);
    // Flips one bit in the middle of the file; the size check above keeps the index valid. In the
    // other round the same bytes are written back and only the key changes.
    if (c.flip_byte) bytes[bytes.size() / 2] ^= 0x01;
    write(path(), bytes);
    set_key(c.second_key);

    engine::LogCapture log;
    start_all();
    EXPECT_TRUE(log.contains("Failed to load acquirables:"));
    EXPECT_TRUE(log.contains("acquirables.cfg.bad"));
    EXPECT_FALSE(coins->is_loaded());
    EXPECT_EQ(coins->count, 0);
    EXPECT_EQ(tickets->count, 0);
    EXPECT_EQ(tickets->available_ad_count, 5);
    EXPECT_EQ(tickets->last_ad, 0);
    // The unread file is kept whole, and nothing was written in its place at start.
    EXPECT_EQ(read(path() + ".bad"), bytes);
    EXPECT_FALSE(engine::file_exists(path()));

    // Later changes are stored in a new file, readable with the key in force.
    coins->acquire(10);
    // The first change after the failed load creates the file anew. It holds the 10 coins just
    // acquired and nothing of the 250 from before, which exist only in the .bad copy.
    ConfigFile cfg;
    ASSERT_EQ(cfg.load_encrypted_pass(path(), c.second_key), Error::kOk);
    EXPECT_EQ(cfg.get_value("coin", "count"), engine::Variant(10));
    EXPECT_EQ(read(path() + ".bad"), bytes);
    stop_all();
  }
}

TEST_F(AcquirableTest, UnreadablePlainFileIsMovedAsideBesideEarlierOnes) {
  write(path() + ".bad", "an older unreadable copy");
  // The section header lacks its closing bracket, so the file cannot be parsed. As .bad is already
  // taken, it goes to .bad.2 and the older copy is left untouched.
  write(path(), "[coin\ncount=12\n");
  engine::LogCapture log;
  start_all();
  EXPECT_TRUE(log.contains("Failed to load acquirables:"));
  EXPECT_EQ(coins->count, 0);
  EXPECT_EQ(read(path() + ".bad"), "an older unreadable copy");
  EXPECT_EQ(read(path() + ".bad.2"), "[coin\ncount=12\n");
}

TEST_F(AcquirableTest, ReleaseBuildWithoutKeyNeverReadsNorWritesTheFile) {
  set_release(true);
  set_key("a-test-key");
  start_all();
  coins->acquire(70);
  stop_all();
  // These bytes hold 70 coins sealed with the key. They are compared at the end to show that a
  // start without a key leaves the file exactly as it was.
  const std::string bytes = read(path());

  set_key("");
  engine::LogCapture log;
  start_all();
  EXPECT_TRUE(log.contains("Failed to load acquirables: no application key is configured"));
  EXPECT_EQ(coins->count, 0);
  // The grant works in memory, but its save is refused with a log line; writing here would replace
  // the sealed 70 coins.
  coins->acquire(5);
  EXPECT_TRUE(log.contains("Acquirables are not saved"));
  EXPECT_EQ(read(path()), bytes);
  // Unlike a damaged file, one that cannot be opened for want of a key is not moved aside, so it
  // stays where a start with the key looks for it.
  EXPECT_FALSE(engine::file_exists(path() + ".bad"));
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("a-test-key"), std::string::npos);
}

TEST_F(AcquirableTest, WrongKindsOfEntriesKeepTheDefaults) {
  write(path(),
        "[ticket]\ncount=\"three\"\ncapacity=7\nlast_free=1.5\navailable_ad_count=2\n"
        "last_ad=" +
            std::to_string(utc(2024, 3, 10, 9, 0, 0)) + "\n");
  engine::LogCapture log;
  start_all();
  EXPECT_EQ(tickets->count, 0);
  // Entries are judged one by one: the valid capacity of 7 is used although the count beside it is
  // text.
  EXPECT_EQ(tickets->capacity, 7);
  EXPECT_EQ(tickets->last_free, 0);
  EXPECT_EQ(tickets->available_ad_count, 2);  // the last video was today: no refresh
  // One error for the text in `count` and one for the fraction in `last_free`. The coin and tcg
  // sections are absent, and that is no error.
  EXPECT_EQ(log.errors().size(), 2u);
}

TEST_F(AcquirableTest, ADamagedFileIsLoggedOnceForTheThreeStores) {
  write(path(), "[coin\ncount=12\n");
  engine::LogCapture log;
  start_all();
  // All three stores read the same file, yet its failure is reported once and not once per store.
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  const std::string line = log.errors()[0];
  EXPECT_EQ(line.find("Failed to load acquirables: user://acquirables.cfg: line 1"), 0u) << line;
  EXPECT_NE(line.find("moved to user://acquirables.cfg.bad"), std::string::npos) << line;
  EXPECT_EQ(line.find(engine::user_dir()), std::string::npos) << line;
  EXPECT_EQ(read(path() + ".bad"), "[coin\ncount=12\n");
}

TEST_F(AcquirableTest, AnotherEncryptedFileCopiedOverItIsKeptAside) {
  set_release(true);
  set_key("a-test-key");
  // users.cfg sealed with the same key authenticates only as users.cfg.
  ConfigFile users;
  users.set_value("openid-1", "age_range", 18);
  ASSERT_EQ(users.save_encrypted_pass("user://users.cfg", "a-test-key"), Error::kOk);
  const std::string sealed = read(user_file("users.cfg"));
  // The key is the right one and the content is intact, so the load can only fail because the file
  // was sealed under another name.
  write(path(), sealed);
  engine::LogCapture log;
  start_all();
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  EXPECT_NE(log.errors()[0].find("Failed to load acquirables: user://acquirables.cfg"),
            std::string::npos);
  EXPECT_FALSE(coins->is_loaded());
  EXPECT_EQ(read(path() + ".bad"), sealed);
  EXPECT_EQ(read(user_file("users.cfg")), sealed);
}

TEST_F(AcquirableTest, ImpossibleValuesAreCorrectedOnceAndGrantsNeverOverflow) {
  const int64_t now = utc(2024, 3, 10, 10, 0, 0);
  set_now(now);
  // The coin count is one below the largest 64-bit value and its capacity is that value, so the
  // store is not full and only the overflow check can refuse a grant. The tcg section is unusual
  // but valid.
  write(path(), "[ticket]\ncount=-50\ncapacity=-3\nlast_free=" + std::to_string(utc(5024, 1, 1)) +
                    "\nlast_ad=" + std::to_string(utc(3024, 1, 1)) +
                    "\n[coin]\ncount=9223372036854775806\ncapacity=9223372036854775807\n"
                    "[tcg]\ncount=12\ncapacity=5\n");
  engine::LogCapture log;
  start_all();
  EXPECT_EQ(tickets->count, 0);
  EXPECT_EQ(tickets->capacity, 0);
  // A stamp from the year 5024 is pulled back to now instead of being cleared: the next free grant
  // waits for the next UTC date, not for three thousand years, and is not handed out at once
  // either.
  EXPECT_EQ(tickets->last_free, now);
  EXPECT_EQ(tickets->last_ad, now);
  // One line for the ticket store, naming what it corrected; the other stores had none.
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  EXPECT_NE(log.errors()[0].find("\"ticket\""), std::string::npos);
  EXPECT_NE(log.errors()[0].find("negative count"), std::string::npos);
  EXPECT_NE(log.errors()[0].find("free grant after now"), std::string::npos);
  // A count above capacity stays: a grant may end there.
  EXPECT_EQ(pulls->count, 12);
  EXPECT_EQ(pulls->capacity, 5);
  // A grant that would pass the largest count is refused, and nothing changes.
  log.clear();
  // Adding 2 would pass the largest value by one, so nothing is granted, not even the 1 that would
  // fit. The grant of 1 that follows lands exactly on the limit.
  EXPECT_FALSE(coins->acquire(2));
  EXPECT_EQ(coins->count, 9223372036854775806);
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(coins->acquire(1));
  EXPECT_EQ(coins->count, 9223372036854775807);
  // Expanding a capacity that is already the largest value leaves it there; it must not wrap to a
  // negative number.
  coins->expand_capacity(1);
  EXPECT_EQ(coins->capacity, 9223372036854775807);
}

}  // namespace
}  // namespace app::testing
