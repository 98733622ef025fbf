#pragma once
// One cached TapTap account: its openid and the age range of its last passed compliance check.
#include <cstdint>
#include <string>

namespace app {

struct User {
  static constexpr int64_t MATURE_AGE_RANGE = 18;

  std::string id;  // the account's openid (account data: never logged)
  int64_t age_range = 0;

  bool is_mature() const { return age_range >= MATURE_AGE_RANGE; }
  bool operator==(const User&) const = default;
};

}  // namespace app
