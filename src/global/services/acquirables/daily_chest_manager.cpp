/*
 * Holds one date, that of the last opening, and works out from it whether the chest can be opened
 * now. Entering the tree loads the date once; acquire_async then checks, plays the video, pays
 * both stores, stamps the date and saves it, in that order. The date is stamped and compared in
 * one encoding, so comparing two stamps compares calendar dates.
 */
#include "global/services/acquirables/daily_chest_manager.h"

#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/user_file.h"
#include "engine/os/os.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/reward_video.h"
#include "global/services/acquirables/ticket_manager.h"

namespace app {

namespace {
constexpr const char* kSection = "chest";
constexpr const char* kKey = "last_acquired";

engine::DateTime local_today() {
  return engine::OS::get().clock().local_now();
}

// Today's local date as the file stores it: that date's midnight read as UTC.
int64_t today_stamp() {
  engine::DateTime today = local_today();
  // Day 10 after the epoch at 17:20 local becomes 10 * 86400 = 864000, whatever the time zone.
  today.hour = today.minute = today.second = 0;
  return engine::unix_from_datetime(today);
}
}  // namespace

DailyChestManager::DailyChestManager() : Node("DailyChestManager") {}

void DailyChestManager::_enter_tree() {
  // A node can enter the tree again; a second load could replace a date that was never saved.
  if (_started) return;
  _started = true;
  _load();
}

void DailyChestManager::_load() {
  engine::ConfigFile cfg;
  const engine::UserFileState state =
      engine::load_user_config(cfg, CHESTS_PATH, "Failed to load daily chests");
  _writable = engine::user_file_writable(state);
  // Missing: the file is first written at the first opening.
  if (state != engine::UserFileState::kLoaded) return;
  const engine::Variant v = cfg.get_value(kSection, kKey, int64_t(0));
  if (!v.is_int()) {
    engine::log_error("Failed to load daily chests: %s", "last_acquired is not a whole number");
    return;
  }
  last_acquired = v.as_int();
  const int64_t today = today_stamp();
  // has_acquired tests for the same date, so a later date left as it is would count as not opened.
  // The file is not rewritten here.
  if (last_acquired > today) {
    engine::log_error("Daily chests: the last opening is after today; read as today");
    last_acquired = today;
  }
}

void DailyChestManager::_save() {
  // The opening then counts in memory only, and the file on disk is left as it is.
  if (!_writable) {
    engine::log_error("Daily chests are not saved to %s", CHESTS_PATH);
    return;
  }
  engine::ConfigFile cfg;
  cfg.set_value(kSection, kKey, last_acquired);
  engine::Error err = cfg.save(CHESTS_PATH);
  if (err != engine::Error::kOk)
    engine::log_error("Failed to save daily chests at %s: %s", CHESTS_PATH,
                      engine::error_string(err));
}

bool DailyChestManager::has_acquired() const {
  // Reading the stamp back as UTC gives the local date's own fields, so no zone conversion belongs
  // here.
  return engine::datetime_from_unix(last_acquired).same_date(local_today());
}

bool DailyChestManager::can_acquire() const {
  if (has_acquired()) return false;
  CoinManager* coins = CoinManager::instance();
  TicketManager* tickets = TicketManager::instance();
  // One store with room is enough; a missing store counts as full.
  return (coins && !coins->is_full()) || (tickets && !tickets->is_full());
}

engine::Task<bool> DailyChestManager::acquire_async() {
  if (!can_acquire()) co_return false;
  const bool verified = co_await show_reward_video();
  if (!verified) co_return false;
  if (CoinManager* coins = CoinManager::instance()) coins->acquire(coin_reward);
  if (TicketManager* tickets = TicketManager::instance()) tickets->acquire(ticket_reward);
  // Stamped after the video: one begun before midnight and finished after it counts for the new
  // date. An unverified video leaves the date untouched.
  last_acquired = today_stamp();
  _save();
  co_return true;
}

}  // namespace app
