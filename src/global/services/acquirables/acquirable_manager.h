#pragma once
// The shared base of the wallet's stores (coins, tickets, card pulls): a count with a capacity,
// one free grant per UTC day, a few rewarded-video grants per UTC day with a cooldown between
// them, and the persistence of every kind in acquirables.cfg.
//
// acquirables.cfg has one section per kind ("coin", "ticket", "tcg") with the whole numbers
// "count", "capacity", "last_free" and "last_ad" (Unix seconds) and "available_ad_count". The
// stores share one in-memory copy of it; each writes only its own section and saves the whole
// file. Debug builds write it plainly; other builds encrypt it with the app configuration's
// application key, and without a configured key they treat the file as unreadable and never
// write it. A file that exists but cannot be read (the encrypted form of another file included) is
// logged once and moved aside as acquirables.cfg.bad (or .bad.2, ...) before anything is saved
// again, so nothing the user owned is overwritten.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace app {

class AcquirablesFile;

class AcquirableManager : public engine::Node {
 public:
  static constexpr const char* ACQUIRABLES_PATH = "user://acquirables.cfg";

  // `type`: the kind word, the section of the file ("coin", "ticket", "tcg").
  AcquirableManager(std::string node_name, std::string type);
  ~AcquirableManager() override;

  // --- tuning (the scene that creates the store may override these) ---------------------------
  int64_t debug_init_count = 0;  // starting count in debug builds when debug_mode is set
  bool debug_mode = false;
  int64_t capacity = 5;      // the count at or above which grants are refused
  int64_t free_reward = 1;   // amount of the daily free grant
  int64_t ad_reward = 1;     // amount of one rewarded-video grant
  int64_t ad_cooldown = 10;  // minutes between two rewarded-video grants
  int64_t ad_limit = 5;      // rewarded-video grants per UTC day

  // --- state ----------------------------------------------------------------------------------
  int64_t count = 0;
  int64_t last_free = 0;  // Unix seconds of the last free grant
  int64_t last_ad = 0;    // Unix seconds of the last rewarded-video grant
  int64_t available_ad_count = 5;

  const std::string& get_type() const { return _type; }

  // --- operations -----------------------------------------------------------------------------
  bool is_full() const { return count >= capacity; }
  // Refused for 0 or less and at or above capacity; otherwise adds the whole amount (the count
  // may end above capacity) and saves.
  bool acquire(int64_t amount);
  // Refused for a negative amount or one above the count; 0 is allowed.
  bool consume(int64_t amount);
  // 0 or less is refused (logged).
  void expand_capacity(int64_t amount);

  // 0 unless the last free grant was on today's UTC date; then the seconds to the next UTC
  // midnight.
  int64_t get_free_cooldown() const;
  bool can_acquire_free() const;
  // 1 when granted, 0 when refused.
  int acquire_free();

  // ad_cooldown minutes less the whole seconds since the last rewarded grant; negative once past.
  int64_t get_ad_cooldown() const;
  bool can_acquire_ad() const;
  // Plays a rewarded video when a grant is possible; 1 when granted, 0 otherwise. The guards are
  // tested before the video, the grant made after it.
  engine::Task<int> acquire_ad_async();
  // Renews the daily allowance unless the last rewarded grant was on today's UTC date; true
  // (and saved) when renewed.
  bool refresh_available_ad_count();

  // Sent after every save.
  engine::Signal<> updated;

  // Whether this store read its section at start (false after an unreadable file).
  bool is_loaded() const { return _loaded; }

  void _enter_tree() override;

 protected:
  // The store's start: its section of the file, then the daily allowance. Subclasses add theirs.
  virtual void _start();
  // Writes the section into the shared copy and saves the whole file; then `updated`.
  void _save();
  // A negative count or capacity reads as 0, a grant time after now as now (logged once).
  void _correct_impossible_values();

 private:
  std::string _type;
  std::shared_ptr<AcquirablesFile> _file;
  bool _started = false;
  bool _loaded = false;
};

}  // namespace app
