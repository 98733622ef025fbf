#pragma once
// Wall-clock time: Unix seconds and calendar dates in UTC and in the local zone.
// Tests pin the time and the zone offset; everything else reads the system clock.
#include <atomic>
#include <cstdint>
#include <string>

namespace engine {

// A calendar date and time. month 1-12, day 1-31, weekday 0 (Sunday) to 6.
struct DateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int weekday = 4;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool same_date(const DateTime& o) const {
    return year == o.year && month == o.month && day == o.day;
  }
  bool operator==(const DateTime& o) const = default;
};

// UTC calendar of Unix seconds (any int64 the platform's timegm covers, before 1970 too).
DateTime datetime_from_unix(int64_t unix_seconds);
// Unix seconds of a UTC calendar date and time; out-of-range fields are normalised
// (month 13 is January of the next year). The weekday is ignored.
int64_t unix_from_datetime(const DateTime& dt);
// "YYYY-MM-DDTHH:MM:SS" (or with a space instead of the T).
std::string datetime_string(const DateTime& dt, bool use_space = false);
// "YYYY-MM-DD" and "HH:MM:SS".
std::string date_string(const DateTime& dt);
std::string time_string(const DateTime& dt);

class Clock {
 public:
  // Seconds since 1970-01-01 UTC, with the fraction.
  double unix_time() const;
  int64_t unix_seconds() const;
  // Offset of the local zone from UTC at the current time, in minutes (UTC+8: 480).
  int utc_offset_minutes() const;

  DateTime utc_now() const { return datetime_from_unix(unix_seconds()); }
  DateTime local_now() const { return local_from_unix(unix_seconds()); }
  // Local calendar of any Unix time, in the (possibly pinned) local zone.
  DateTime local_from_unix(int64_t unix_seconds) const;

  // Tests: pin the time (it stays until advanced or released) and the zone offset.
  void set_time(double unix_time);
  void advance(double seconds);
  void release_time();
  bool is_time_pinned() const { return _pinned.load(); }
  void set_utc_offset_minutes(int minutes);
  void release_utc_offset();

 private:
  std::atomic<bool> _pinned{false};
  std::atomic<double> _time{0.0};
  std::atomic<bool> _offset_pinned{false};
  std::atomic<int> _offset_minutes{0};
};

}  // namespace engine
