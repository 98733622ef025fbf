#pragma once
// The whole part of a score as the counters show it (149.9 shows "149").
#include <cmath>
#include <cstdint>
#include <string>

namespace app {

inline std::string whole_number_text(double v) {
  return std::to_string(int64_t(std::floor(v)));
}

}  // namespace app
