#pragma once
// The outcome of the TapTap plugin's real-name and age compliance check.
#include <cstdint>

#include "engine/core/variant.h"

namespace app {

struct TapComplianceResult {
  enum Code : int64_t {
    NONE = 0,
    LOGIN_SUCCESS = 500,
    EXITED = 1000,
    SWITCH_ACCOUNT = 1001,
    PERIOD_RESTRICT = 1030,
    DURATION_LIMIT = 1050,
    AGE_LIMIT = 1100,
    INVALID_CLIENT_OR_NETWORK_ERROR = 1200,
    REAL_NAME_STOP = 9002,
  };

  // The plugin's code as it came: a value outside the table is kept (and treated as a failure).
  int64_t code = NONE;
  engine::Dictionary extra;  // passed on by the plugin; nothing reads it
};

}  // namespace app
