#pragma once
// The games tab's daily chest: once per local calendar date, one rewarded video pays coins and
// tickets together. daily_chests.cfg (plain) holds section "chest", entry "last_acquired": the
// local date of the last opening as the Unix seconds of that date's midnight read as UTC.
#include <cstdint>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "global/autoload.h"

namespace app {

class DailyChestManager : public engine::Node, public Autoload<DailyChestManager> {
 public:
  static constexpr const char* CHESTS_PATH = "user://daily_chests.cfg";

  DailyChestManager();

  int64_t coin_reward = 100;
  int64_t ticket_reward = 5;
  // The local date of the last opening (its midnight as UTC Unix seconds).
  int64_t last_acquired = 0;

  // Opened on today's local date.
  bool has_acquired() const;
  // Not opened today, and the coins or the tickets are below capacity.
  bool can_acquire() const;
  // A rewarded video, then the coins and tickets (each store refuses its part when full); true
  // when the chest was opened.
  engine::Task<bool> acquire_async();

  void _enter_tree() override;

 private:
  void _load();
  void _save();
  bool _started = false;
  bool _writable = true;  // false while an unreadable file could not be moved aside
};

}  // namespace app
