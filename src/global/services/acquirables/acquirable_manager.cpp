/*
 * Holds one counted store per kind in memory and writes it through to a config file shared by the
 * stores. On first entering the tree a store reads its section, corrects impossible values and
 * renews its video allowance. After that, a successful change sets the fields first and then calls
 * _save, which copies them into the shared config, writes the file and emits updated. The daily
 * rules compare UTC dates, not elapsed time.
 */
#include "global/services/acquirables/acquirable_manager.h"

#include <cmath>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/user_file.h"
#include "engine/os/os.h"
#include "global/services/acquirables/reward_video.h"

namespace app {

using engine::Error;

// The one in-memory copy of acquirables.cfg, shared by the stores alive at the same time. The
// first store to start reads the file; the others take what it read.
class AcquirablesFile {
 public:
  // Only a weak reference is kept here, so the copy lives as long as some store holds it. Once the
  // last holder is gone, the next call makes a new copy that reads the file again.
  static std::shared_ptr<AcquirablesFile> get() {
    static std::weak_ptr<AcquirablesFile> current;
    auto file = current.lock();
    if (!file) {
      file = std::make_shared<AcquirablesFile>();
      current = file;
    }
    return file;
  }

  // How the file read at start (an unusable one was logged once, there).
  engine::UserFileState state() {
    if (!_read) _load();
    return _state;
  }
  // Call state() first, as _start does: it fills the config and also decides whether saving is
  // encrypted or allowed.
  engine::ConfigFile& config() { return _config; }

  bool save() {
    if (!_writable) {
      engine::log_error("Acquirables are not saved to %s", AcquirableManager::ACQUIRABLES_PATH);
      return false;
    }
    Error err = _encrypted
                    ? _config.save_encrypted_pass(AcquirableManager::ACQUIRABLES_PATH, _password)
                    : _config.save(AcquirableManager::ACQUIRABLES_PATH);
    if (err != Error::kOk) {
      engine::log_error("Failed to save acquirables at %s: %s", AcquirableManager::ACQUIRABLES_PATH,
                        engine::error_string(err));
      return false;
    }
    return true;
  }

 private:
  void _load() {
    // Set before the early return below, so a missing key is logged once and not for each store
    // that asks.
    _read = true;
    _encrypted = !engine::OS::get().is_debug_build();
    _password = _encrypted ? engine::AppConfig::application_key() : std::string();
    if (_encrypted && _password.empty()) {
      // Never a key of our own: the file stays as it is, unread and unwritten.
      _writable = false;
      _state = engine::UserFileState::kKept;
      engine::log_error("Failed to load acquirables: no application key is configured");
      return;
    }
    _state = engine::load_user_config(_config, AcquirableManager::ACQUIRABLES_PATH,
                                      "Failed to load acquirables", _password);
    _writable = engine::user_file_writable(_state);
  }

  engine::ConfigFile _config;
  bool _read = false;
  engine::UserFileState _state = engine::UserFileState::kMissing;
  bool _encrypted = false;
  bool _writable = true;
  std::string _password;
};

namespace {

constexpr int64_t kDaySeconds = 24 * 3600;

engine::Clock& clock() {
  return engine::OS::get().clock();
}

// Compares calendar dates: 86399 and 86400 are one second apart but fall on different dates.
bool same_utc_date(int64_t a, int64_t b) {
  return engine::datetime_from_unix(a).same_date(engine::datetime_from_unix(b));
}

// The entry when it is a whole number, else the fallback (a wrong kind is logged).
int64_t read_int(const engine::ConfigFile& cfg, const std::string& section, const char* key,
                 int64_t fallback) {
  const engine::Variant* v = cfg.find_value(section, key);
  if (!v) return fallback;
  if (v->is_int()) return v->as_int();
  engine::log_error("Acquirables: \"%s\" of \"%s\" is not a whole number", key, section);
  return fallback;
}

}  // namespace

AcquirableManager::AcquirableManager(std::string node_name, std::string type)
    : Node(std::move(node_name)), _type(std::move(type)) {}

AcquirableManager::~AcquirableManager() = default;

void AcquirableManager::_enter_tree() {
  // Leaving and re-entering the tree must not read the file over the live values.
  if (_started) return;
  _started = true;
  _start();
}

void AcquirableManager::_start() {
  // These starting values are what a missing file gets, and they serve as fallbacks for absent or
  // wrongly typed entries in a loaded one.
  count = (engine::OS::get().is_debug_build() && debug_mode) ? debug_init_count : 0;
  available_ad_count = ad_limit;
  _file = AcquirablesFile::get();
  const engine::UserFileState state = _file->state();
  if (state == engine::UserFileState::kMissing) {
    _loaded = true;
    _save();
  } else if (state != engine::UserFileState::kLoaded) {
    // Returning here leaves the starting values in memory, _loaded false, and skips the save that
    // renewing the allowance would make.
    return;  // logged once by the file, not by each store
  } else {
    const engine::ConfigFile& cfg = _file->config();
    count = read_int(cfg, _type, "count", count);
    capacity = read_int(cfg, _type, "capacity", capacity);
    last_free = read_int(cfg, _type, "last_free", 0);
    last_ad = read_int(cfg, _type, "last_ad", 0);
    available_ad_count = read_int(cfg, _type, "available_ad_count", ad_limit);
    _loaded = true;
    _correct_impossible_values();
  }
  refresh_available_ad_count();
}

// Corrections stay in memory until the next _save. A last_ad one hour ahead would turn a 10-minute
// cooldown into 70 minutes; read as now, it gives 10.
void AcquirableManager::_correct_impossible_values() {
  const int64_t now = clock().unix_seconds();
  std::string fixed;
  auto note = [&fixed](const char* what) {
    fixed += fixed.empty() ? what : std::string(", ") + what;
  };
  if (count < 0) {
    count = 0;
    note("a negative count read as 0");
  }
  if (capacity < 0) {
    capacity = 0;
    note("a negative capacity read as 0");
  }
  if (last_free > now) {
    last_free = now;
    note("a free grant after now read as now");
  }
  if (last_ad > now) {
    last_ad = now;
    note("a rewarded grant after now read as now");
  }
  if (!fixed.empty())
    engine::log_error("Acquirables: \"%s\" held impossible values: %s", _type, fixed);
}

void AcquirableManager::_save() {
  if (!_file) _file = AcquirablesFile::get();
  engine::ConfigFile& cfg = _file->config();
  cfg.set_value(_type, "count", count);
  cfg.set_value(_type, "capacity", capacity);
  cfg.set_value(_type, "last_free", last_free);
  cfg.set_value(_type, "last_ad", last_ad);
  cfg.set_value(_type, "available_ad_count", available_ad_count);
  // The result is not passed on: updated is sent even when the write fails, since the values in
  // memory are what listeners read.
  _file->save();
  updated.emit();
}

bool AcquirableManager::acquire(int64_t amount) {
  if (amount <= 0 || is_full()) return false;
  // Written as a subtraction so that the test itself cannot overflow. Fullness is judged before
  // adding: with capacity 5, a count of 4 and an amount of 3 give 7.
  if (count > INT64_MAX - amount) {
    engine::log_error("Refused a grant of %d %s: the count would overflow", amount, _type);
    return false;
  }
  count += amount;
  _save();
  return true;
}

bool AcquirableManager::consume(int64_t amount) {
  // An amount of 0 passes, and still saves and emits updated.
  if (amount < 0 || amount > count) return false;
  count -= amount;
  _save();
  return true;
}

void AcquirableManager::expand_capacity(int64_t amount) {
  if (amount <= 0) {
    engine::log_error("Amount must be positive");
    return;
  }
  if (capacity > INT64_MAX - amount) {
    engine::log_error("Refused to expand the %s capacity by %d: it would overflow", _type, amount);
    return;
  }
  capacity += amount;
  _save();
}

int64_t AcquirableManager::get_free_cooldown() const {
  const int64_t now = clock().unix_seconds();
  if (!same_utc_date(last_free, now)) return 0;
  const engine::DateTime t = engine::datetime_from_unix(now);
  // At 18:30:00 UTC this is 86400 - 66600 = 19800 seconds. At 23:59:59 it is 1, so it never reads
  // 0 on the day of a grant.
  return kDaySeconds - (t.hour * 3600 + t.minute * 60 + t.second);
}

bool AcquirableManager::can_acquire_free() const {
  return get_free_cooldown() <= 0 && !is_full();
}

int AcquirableManager::acquire_free() {
  const int64_t now = clock().unix_seconds();
  if (is_full() || same_utc_date(last_free, now)) return 0;
  // Set before acquire so that its save stores the time and the count together. When acquire
  // refuses, for example for a reward of 0, the day's grant is still used up and saved here.
  last_free = now;
  if (!acquire(free_reward)) {
    _save();
    return 0;
  }
  return 1;
}

int64_t AcquirableManager::get_ad_cooldown() const {
  // The fractional time is rounded to the nearest second: with a 10-minute cooldown, 599.6 seconds
  // count as 600 and the result is 0.
  const double since = clock().unix_time() - double(last_ad);
  return ad_cooldown * 60 - int64_t(std::llround(since));
}

bool AcquirableManager::can_acquire_ad() const {
  return get_ad_cooldown() <= 0 && available_ad_count > 0 && !is_full();
}

engine::Task<int> AcquirableManager::acquire_ad_async() {
  if (!can_acquire_ad()) co_return 0;
  const bool verified = co_await show_reward_video();
  if (!verified) co_return 0;
  // Taken after the video, so the cooldown runs from its end. An unverified video returns above
  // without using up the allowance or starting a cooldown.
  last_ad = clock().unix_seconds();
  available_ad_count -= 1;
  if (acquire(ad_reward)) co_return 1;
  _save();  // the store filled up during the video: the watched video still counts
  co_return 0;
}

bool AcquirableManager::refresh_available_ad_count() {
  // A last_ad of 0 falls in 1970, so a store with no rewarded grant yet is renewed, saved and
  // announced on each call.
  if (same_utc_date(last_ad, clock().unix_seconds())) return false;
  available_ad_count = ad_limit;
  _save();
  return true;
}

}  // namespace app
