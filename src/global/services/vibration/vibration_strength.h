#pragma once
// How hard VibrationManager vibrates; callers pass the value as an int.
namespace app {

struct VibrationStrength {
  enum Value : int { LIGHT = 0, MEDIUM = 1, STRONG = 2 };
};

}  // namespace app
