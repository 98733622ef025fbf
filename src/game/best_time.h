#pragma once
// The best time per difficulty of the games timed upward (Minesweeper, Sudoku, Quick 100): the
// record {":EASY": s, ":MODERATE": s, ":HARD": s} in seconds, 4294967295 (2^32 - 1) meaning none
// yet, shown as mm:ss.sss or "-".
#include <string>

#include "engine/core/variant.h"
#include "game/mode.h"

namespace app::best_time {

inline constexpr double NONE = 4294967295.0;

inline bool is_none(double best) {
  return !(best < NONE);
}
engine::Dictionary default_record();
// The stored best of the difficulty; an entry that is not a number reads as none.
double of(const engine::Dictionary& record, const engine::Ref<Difficulty>& difficulty);
std::string text(double best);

}  // namespace app::best_time
