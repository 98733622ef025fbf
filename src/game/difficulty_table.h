#pragma once
// Values kept per difficulty: a table of three (easy, moderate, hard) read by a difficulty's
// value, moderate for any value that names none (as Difficulty::from_value), and the record of
// one best per difficulty name, each 0 at first.
#include "engine/core/variant.h"

namespace app {

template <typename T>
constexpr const T& by_difficulty(const T (&table)[3], int difficulty) {
  return table[difficulty >= 0 && difficulty <= 2 ? difficulty : 1];
}

inline engine::Dictionary zero_difficulty_record() {
  return engine::Dictionary{{":EASY", 0}, {":MODERATE", 0}, {":HARD", 0}};
}

}  // namespace app
