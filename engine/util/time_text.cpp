/*
 * Turns seconds into clock text by rounding to whole microseconds, then cutting down to the shown
 * unit with integer division.
 */
#include "engine/util/time_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Whole microseconds, clamped to [0, about 31700 years] so the arithmetic cannot overflow.
int64_t to_microseconds(double seconds) {
  constexpr double kMaxSeconds = 1e12;
  if (!(seconds > 0)) return 0;  // also NaN
  if (seconds > kMaxSeconds) seconds = kMaxSeconds;
  // Rounding here keeps a product just under a whole value from losing a unit below: 59.9999999 s
  // becomes 60000000 and shows as "01:00".
  return std::llround(seconds * 1e6);
}

}  // namespace

std::string format_time_mm_ss_sss(double seconds) {
  int64_t ms = to_microseconds(seconds) / 1000;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return buf;
}

std::string format_time_mm_ss(double seconds) {
  // The fraction is dropped, so 59.9 s gives "00:59"; minutes do not wrap, so 3600 s gives
  // "60:00".
  int64_t s = to_microseconds(seconds) / 1000000;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(s / 60),
                static_cast<long long>(s % 60));
  return buf;
}

std::string format_time_hh_mm_ss(double seconds) {
  int64_t s = to_microseconds(seconds) / 1000000;
  char buf[40];
  // Hours may outgrow two digits: 360000 s gives "100:00:00".
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return buf;
}

}  // namespace engine
