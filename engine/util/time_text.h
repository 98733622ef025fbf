#pragma once
// Clock texts from a time in seconds: "mm:ss.sss", "mm:ss" and "hh:mm:ss".
//
// The time is truncated, never rounded up, so a clock never shows a moment not yet reached
// (59.9996 s is "00:59.999"); it is first snapped to the microsecond so that values such as 0.3,
// which are a hair below themselves in binary, still read as written. Negative and NaN times
// show as zero. The leading field keeps growing past two digits ("100:00" after 100 minutes)
// rather than wrapping. The texts fit in a short string, so formatting one every frame does not
// allocate.
#include <string>

namespace engine {

std::string format_time_mm_ss_sss(double seconds);  // minutes, seconds, thousandths
std::string format_time_mm_ss(double seconds);      // minutes, seconds
std::string format_time_hh_mm_ss(double seconds);   // hours, minutes, seconds

}  // namespace engine
