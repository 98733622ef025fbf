/*
 * Converts between Unix seconds and calendar dates and supplies the current time. The clock's
 * other readings of the present build on unix_time(), so a pinned time reaches them all. Time and
 * zone offset are pinned separately, each with its own flag and value.
 */
#include "engine/os/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/log.h"

namespace engine {

namespace {

DateTime from_tm(const std::tm& t) {
  DateTime dt;
  dt.year = t.tm_year + 1900;
  dt.month = t.tm_mon + 1;
  dt.day = t.tm_mday;
  dt.weekday = t.tm_wday;
  dt.hour = t.tm_hour;
  dt.minute = t.tm_min;
  dt.second = t.tm_sec;
  return dt;
}

}  // namespace

DateTime datetime_from_unix(int64_t unix_seconds) {
  std::time_t t = std::time_t(unix_seconds);
  std::tm out{};
  if (!gmtime_r(&t, &out)) {
    log_error("Unix time out of range: %d", (long long)unix_seconds);
    return DateTime{};
  }
  return from_tm(out);
}

int64_t unix_from_datetime(const DateTime& dt) {
  std::tm t{};
  t.tm_year = dt.year - 1900;
  t.tm_mon = dt.month - 1;
  t.tm_mday = dt.day;
  t.tm_hour = dt.hour;
  t.tm_min = dt.minute;
  t.tm_sec = dt.second;
  // timegm reads the fields as UTC, where mktime would apply the local zone.
  return int64_t(timegm(&t));
}

std::string datetime_string(const DateTime& dt, bool use_space) {
  return format("%04d-%02d-%02d%c%02d:%02d:%02d", dt.year, dt.month, dt.day, use_space ? ' ' : 'T',
                dt.hour, dt.minute, dt.second);
}

std::string date_string(const DateTime& dt) {
  return format("%04d-%02d-%02d", dt.year, dt.month, dt.day);
}

std::string time_string(const DateTime& dt) {
  return format("%02d:%02d:%02d", dt.hour, dt.minute, dt.second);
}

double Clock::unix_time() const {
  if (_pinned.load()) return _time.load();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::unix_seconds() const {
  // Floor, not a plain cast, keeps times before 1970 in the right second: -0.5 gives -1, while a
  // cast would give 0.
  return int64_t(std::floor(unix_time()));
}

int Clock::utc_offset_minutes() const {
  if (_offset_pinned.load()) return _offset_minutes.load();
  // The offset is looked up for the clock's own time, pinned or not, because daylight saving can
  // change it.
  std::time_t t = std::time_t(unix_seconds());
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return int(local.tm_gmtoff / 60);
}

DateTime Clock::local_from_unix(int64_t unix_seconds) const {
  if (_offset_pinned.load()) {
    // Shifts the time and reads it as UTC: 0 with an offset of 480 becomes 28800, which is 08:00.
    return datetime_from_unix(unix_seconds + int64_t(_offset_minutes.load()) * 60);
  }
  std::time_t t = std::time_t(unix_seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return datetime_from_unix(unix_seconds);
  return from_tm(local);
}

void Clock::set_time(double unix_time) {
  // The value goes in before the flag, so a thread that sees the flag does not read an older time.
  _time.store(unix_time);
  _pinned.store(true);
}

void Clock::advance(double seconds) {
  // A running clock is first pinned at the present, so the step starts from now.
  if (!_pinned.load()) set_time(unix_time());
  _time.store(_time.load() + seconds);
}

void Clock::release_time() {
  _pinned.store(false);
}

void Clock::set_utc_offset_minutes(int minutes) {
  _offset_minutes.store(minutes);
  _offset_pinned.store(true);
}

void Clock::release_utc_offset() {
  _offset_pinned.store(false);
}

}  // namespace engine
